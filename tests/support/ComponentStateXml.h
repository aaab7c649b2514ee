#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <memory>

/** The plug-in's block in a component state: "VC2!", the text length, the XML text and a terminator.
    (The VST3 wrapper appends data of its own after it.) */
inline std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& state)
{
    if (state.getSize() < 9 || std::memcmp (state.getData(), "VC2!", 4) != 0)
        return {};

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (state.getData(), 4));
    if (length + 9 > state.getSize())
        return {};

    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8, (int) length));
}
