#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

/** Creates a new empty folder under the system's temporary folder that no other process can be
    given at the same time (tests run in parallel). */
inline juce::File makeUniqueTempFolder (const juce::String& prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();
    const auto* created = mkdtemp (pattern.data());
    jassert (created != nullptr);
    return juce::File (juce::String (created != nullptr ? created : pattern.c_str()));
}
