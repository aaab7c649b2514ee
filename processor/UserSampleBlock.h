#pragma once

#include "UserSample.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The stored form of a user one-shot: a little-endian block (magic, frame count N, sample
    rate as a 64-bit float, N floats of channel 0, N of channel 1) kept in the plug-in state as
    the text of juce::MemoryBlock::toBase64Encoding.
*/
namespace UserSampleBlock
{
constexpr juce::uint32 magic = 0x564C5331;
constexpr int headerBytes = 16;
constexpr double minSampleRate = 8000.0;
constexpr double maxSampleRate = 192000.0;
constexpr double maxSeconds = 5.0;

/** The longest valid block: five seconds at the highest rate. */
constexpr juce::int64 maxBlockBytes = headerBytes + 8 * (juce::int64) (maxSeconds * maxSampleRate);

/** Longer stored texts are refused before decoding. */
constexpr int maxTextLength = 12000000;

/** The block's text form: byte count, a full stop, then the framework's six-bit characters. */
juce::String encode (const UserSample& sample);

/** The one-shot in a stored text, or nothing when the text is not a valid block: unreadable,
    too long, a wrong magic or length, a rate outside 8..192 kHz, fewer than two frames or more
    than five seconds, or a sample that is not finite or beyond -1..1.
*/
std::unique_ptr<UserSample> decode (const juce::String& text);
} // namespace UserSampleBlock
