#pragma once

#include <juce_core/juce_core.h>

/** The VST3 parameter id under which a JUCE plug-in publishes the parameter identifier `id`
    (the identifier's hash with the top bit cleared); VST3 carries no textual identifiers. */
inline juce::uint32 vst3ParameterId (const juce::String& id)
{
    return (juce::uint32) id.hashCode() & 0x7fffffffu;
}
