#include "UntrustedXml.h"

#include "XmlInputCheck.h"

namespace
{
/** Deeper than any state or preset the plug-in writes, and far from exhausting a host thread's stack. */
constexpr int maxElementDepth = 64;

/** "VC2!" read as a little-endian number: the framework's marker of a binary XML state. */
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

juce::String withoutRanges (const juce::String& text, const std::vector<std::pair<size_t, size_t>>& ranges)
{
    const auto* utf8 = text.toRawUTF8();
    juce::MemoryOutputStream kept;
    size_t position = 0;

    for (const auto& [start, end] : ranges)
    {
        kept.write (utf8 + position, start - position);
        position = end;
    }

    kept.write (utf8 + position, text.getNumBytesAsUTF8() - position);
    return kept.toUTF8();
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    const auto check = checkXmlInput (text, maxElementDepth);

    if (! check.safe)
        return {};

    if (check.binaryAttributes.empty())
        return juce::XmlDocument (text).getDocumentElement();

    return juce::XmlDocument (withoutRanges (text, check.binaryAttributes)).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> untrustedXmlFromBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength <= 0)
        return {};

    const auto numBytes = juce::jmin (sizeInBytes - 8, textLength);
    const auto* text = juce::addBytesToPointer (static_cast<const char*> (data), 8);

    // The framework's string functions step over a character by its first byte alone, so text
    // that is not valid UTF-8 would lead them past its end. The framework never writes such text.
    if (! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};

    return parseUntrustedXml (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + numBytes)));
}

std::unique_ptr<juce::XmlElement> loadUntrustedXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock bytes;
    const auto numBytes = in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);

    if ((juce::int64) numBytes > maxBytes || in.getStatus().failed())
        return {};

    // UTF-8, or UTF-16 with a byte order mark, as the framework reads a text file; bytes that
    // are not valid UTF-8 are read as Windows-1252, so the text is always well formed.
    return parseUntrustedXml (juce::String::createStringFromData (bytes.getData(), (int) numBytes));
}
