/*
 * Converts a user one-shot to and from its stored text. encode writes the header and both
 * channels' floats through a MemoryOutputStream, then turns the block into base64 text. decode
 * checks the text's length and its declared byte count before anything is allocated. It then
 * decodes the text, checks the magic, rate, frame count and exact size, and reads the floats,
 * refusing the whole sample if any one is out of range.
 */
#include "UserSampleBlock.h"

#include <cmath>
#include <cstring>

namespace UserSampleBlock
{
namespace
{
/** The byte count before the full stop, read as the framework reads it (leading white space,
    an optional minus, the leading digits); -1 when negative or larger than any valid block,
    so that no block of that size is ever allocated.
*/
juce::int64 byteCount (juce::String::CharPointerType text)
{
    // Read the way the framework reads the count, so a refusal here matches the size that
    // fromBase64Encoding would allocate.
    text.incrementToEndOfWhitespace();
    const bool negative = *text == '-';

    if (negative)
        ++text;

    juce::int64 count = 0;

    for (auto c = *text; c >= '0' && c <= '9'; c = *++text)
    {
        // Stopping once the count passes maxBlockBytes keeps it far from overflowing, however many
        // digits follow.
        count = count * 10 + (c - '0');

        if (count > maxBlockBytes)
            return -1;
    }

    // "-0" counts as 0, which the header check below then refuses.
    return negative && count > 0 ? -1 : count;
}

template <typename Float, typename Bits>
Float readLittleEndian (const char* bytes) noexcept
{
    Bits bits;
    std::memcpy (&bits, bytes, sizeof (bits));
    bits = juce::ByteOrder::swapIfBigEndian (bits);

    Float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

juce::String encode (const UserSample& sample)
{
    // The frame count comes from channel 0; every channel is written in full after the header.
    const auto numFrames = (int) sample.channels[0].size();

    juce::MemoryOutputStream block (256);
    block.writeInt ((int) magic);
    block.writeInt (numFrames);
    block.writeDouble (sample.sampleRate);

    for (const auto& channel : sample.channels)
        for (auto value : channel)
            block.writeFloat (value);

    return block.getMemoryBlock().toBase64Encoding();
}

std::unique_ptr<UserSample> decode (const juce::String& text)
{
    if (text.length() > maxTextLength)
        return {};

    const auto dot = text.indexOfChar ('.');

    if (dot < 0)
        return {};

    const auto count = byteCount (text.getCharPointer());

    // At least 16 bytes are promised, which the header reads below need.
    if (count < headerBytes)
        return {};

    juce::MemoryBlock block;

    if (! block.fromBase64Encoding (text))
        return {};

    const auto* bytes = static_cast<const char*> (block.getData());

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto numFrames = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto sampleRate = readLittleEndian<double, juce::uint64> (bytes + 8);

    if (! (sampleRate >= minSampleRate && sampleRate <= maxSampleRate))
        return {};

    // Example: at 48000 Hz at most 240000 frames are allowed.
    if (numFrames < 2 || (double) numFrames > maxSeconds * sampleRate)
        return {};

    // Two channels of four-byte floats make 8 bytes per frame: 1000 frames need exactly 1016
    // bytes.
    if ((juce::int64) block.getSize() != headerBytes + 8 * (juce::int64) numFrames)
        return {};

    auto sample = std::make_unique<UserSample>();
    sample->sampleRate = sampleRate;
    const auto* samples = bytes + headerBytes;
    bool allValid = true;

    for (auto& channel : sample->channels)
    {
        channel.resize ((size_t) numFrames);

        for (auto& value : channel)
        {
            value = readLittleEndian<float, juce::uint32> (samples);
            samples += 4;
            // Reading goes on past a bad value; a single check at the end decides.
            allValid = allValid && std::isfinite (value) && std::abs (value) <= 1.0f;
        }
    }

    if (! allValid)
        return {};

    return sample;
}
} // namespace UserSampleBlock
