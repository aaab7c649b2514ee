/*
 * Tests renderSoundPreview, which fills a vector with count points that sketch a sound. For stored
 * sounds the points are plain picks from the texture bank, spread evenly over a span and scaled so
 * the largest picked magnitude becomes exactly 1. For synth sounds they are a rendered tone under
 * an exponential fade with no rescaling. The helpers sourceOf and largestPicked rebuild the
 * expected picks independently, so each point can be compared exactly rather than within a
 * tolerance.
 */
#include "SignalMeasures.h"
#include "SoundPreview.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

using namespace synth_test;

namespace
{
// The point count most tests here request.
constexpr int editorPoints = 2048;

std::vector<float> preview (int sound, int count)
{
    std::vector<float> out;
    renderSoundPreview (sound, out, count);
    return out;
}

bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    // memcmp compares bit patterns, so 0.0 and -0.0 count as different and a NaN matches itself,
    // which == would not give.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

float largestMagnitude (const std::vector<float>& x)
{
    float peak = 0.0f;
    for (auto v : x)
        peak = std::max (peak, std::abs (v));
    return peak;
}

/** The stored material a preview of sound reads, and the length it spans. */
struct Source
{
    const std::vector<float>& samples;
    int64_t span;
};

// One-shots are read over their first 24000 samples, and loops over the first 48000 samples of
// channel 0.
Source sourceOf (const vl::TextureBank& bank, int sound)
{
    if (soundTable[(size_t) sound].oneShot)
        return { bank.oneShots[(size_t) sound], 24000 };

    return { bank.loops[(size_t) sound][0], 48000 };
}

/** The largest magnitude among the source samples that a preview of count points picks. */
float largestPicked (const Source& source, int64_t count)
{
    float peak = 0.0f;
    for (int64_t i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (source.samples[(size_t) (i * source.span / count)]));
    return peak;
}

//==============================================================================
TEST (SoundPreview, ACountOfZeroOrLessGivesAnEmptyResult)
{
    // Counts of 0, -1 and INT_MIN must empty the vector for both a stored sound and synth sound
    // 24, not leave its earlier 100 entries.
    for (const auto count : { 0, -1, INT_MIN })
    {
        std::vector<float> out (100, 1.0f);
        renderSoundPreview (0, out, count);
        EXPECT_TRUE (out.empty()) << "count " << count;

        out.assign (100, 1.0f);
        renderSoundPreview (24, out, count);
        EXPECT_TRUE (out.empty()) << "synth, count " << count;
    }
}

TEST (SoundPreview, SoundIndexIsClampedToTheTable)
{
    // Indices below the table must preview as sound 0, and indices above it must preview as the
    // last sound, bit for bit.
    const auto first = preview (0, editorPoints), last = preview (numSounds - 1, editorPoints);

    for (const auto sound : { -1, -3, INT_MIN })
        EXPECT_TRUE (bitIdentical (preview (sound, editorPoints), first)) << "sound " << sound;

    for (const auto sound : { 176, 400, 500, INT_MAX })
        EXPECT_TRUE (bitIdentical (preview (sound, editorPoints), last)) << "sound " << sound;
}

TEST (SoundPreview, StoredSoundsAreScaledToAPeakOfExactlyOne)
{
    for (int sound = 0; sound < numSounds; ++sound)
    {
        if (soundTable[(size_t) sound].synth)
            continue;

        const auto points = preview (sound, editorPoints);
        ASSERT_EQ (points.size(), (size_t) editorPoints);
        // Exact equality: scaling by the largest picked magnitude must land on 1.0f itself, not
        // just near it.
        EXPECT_EQ (largestMagnitude (points), 1.0f) << "sound " << sound;
    }
}

TEST (SoundPreview, StoredPointsArePlainPicksSpreadOverTheStart)
{
    const auto bank = vl::getSharedTextureBank();

    struct PickCase { int sound; int count; int point; int sample; };
    // Sound 14 reads a loop, so point 2 of 3 picks 2 * 48000 / 3 = 32000. Sound 12 reads a
    // one-shot, so point 4 of 5 picks 4 * 24000 / 5 = 19200.
    const PickCase cases[] {
        { 16, editorPoints, 1, 11 },                 // one-shot: every 11.71875th of 24000 samples
        { 16, editorPoints, 2, 23 },
        { 16, editorPoints, editorPoints - 1, 23988 },
        { 0, editorPoints, editorPoints - 1, 47976 },  // loop: the first 48000 samples of channel 0
        { 14, 3, 2, 32000 },
        { 12, 5, 4, 19200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("sound " + std::to_string (c.sound) + ", point " + std::to_string (c.point));
        const auto source = sourceOf (*bank, c.sound);
        const auto points = preview (c.sound, c.count);
        // The expected value is divided by the largest magnitude among the picked samples, the
        // same scale the preview applies.
        EXPECT_EQ (points[(size_t) c.point], source.samples[(size_t) c.sample] / largestPicked (source, c.count));
    }
}

TEST (SoundPreview, LargeCountsPickWithoutOverflow)
{
    // With 2^21 points, point index times 48000 passes 2^31 early on.
    constexpr int count = 1 << 21;
    const auto bank = vl::getSharedTextureBank();

    for (const auto sound : { 0, 16 })
    {
        SCOPED_TRACE ("sound " + std::to_string (sound));
        const auto source = sourceOf (*bank, sound);
        const auto points = preview (sound, count);
        ASSERT_EQ (points.size(), (size_t) count);

        const auto peak = largestPicked (source, count);
        // Point 100000 already gives 100000 * 48000 = 4.8e9 on a loop, past the 32-bit range, so a
        // wrapped product would pick the wrong sample.
        for (const int64_t point : { int64_t (100000), int64_t (count / 2), int64_t (count - 1) })
            EXPECT_EQ (points[(size_t) point], source.samples[(size_t) (point * source.span / count)] / peak) << "point " << point;

        // Scaling must still reach exactly 1 when two million points are picked.
        EXPECT_EQ (largestMagnitude (points), 1.0f);
    }
}

//==============================================================================
TEST (SoundPreview, SynthPreviewsRepeatBitForBit)
{
    for (int sound = 0; sound < numSounds; ++sound)
    {
        if (! soundTable[(size_t) sound].synth)
            continue;

        const auto first = preview (sound, editorPoints);
        ASSERT_EQ (first.size(), (size_t) editorPoints);
        // Each synth preview must be audible, above 0.01, and identical when rendered twice.
        EXPECT_GT (largestMagnitude (first), 0.01f) << "sound " << sound;
        EXPECT_TRUE (bitIdentical (first, preview (sound, editorPoints))) << "sound " << sound;
    }
}

TEST (SoundPreview, SynthPreviewPlays110HzUnderAFadeWithoutScaling)
{
    // Sub sine: an octave below 110 Hz, at 3 x 0.28 under exp(-2.5 i / count).
    constexpr int count = 48000;
    const auto points = preview (24, count);

    // The frequency is measured on the second half of the points, 24000 samples at 48 kHz.
    EXPECT_NEAR (centsBetween (peakFrequencyNear (points, count / 2, count / 2, 55.0, 48000.0), 55.0), 0.0, 1.0);

    // The window 33600 to 38400 is centred on point 36000, which is 0.75 of the count, so the fade
    // there is exp(-2.5 * 0.75).
    const auto expected = 3.0 * 0.28 * std::exp (-2.5 * 0.75);
    EXPECT_NEAR (toDb (amplitudeAt (points, 33600, 4800, 55.0, 48000.0)), toDb (expected), 0.1);
    // The peak stays under 3 x 0.28 = 0.84, the unfaded amplitude, which shows the synth points
    // are not rescaled to 1.
    EXPECT_LT (largestMagnitude (points), 0.84f);
}

TEST (SoundPreview, LargeSynthCountsStayFiniteAndFade)
{
    constexpr int count = 1 << 20;
    const auto points = preview (25, count);   // soft saw: sustained, so only the fade shapes it
    ASSERT_EQ (points.size(), (size_t) count);

    for (auto x : points)
        ASSERT_TRUE (std::isfinite (x));

    // Converts the RMS of the last 48000 points from dB back to a linear value.
    const auto endLevel = std::sqrt (std::pow (10.0, rmsDb (points, count - 48000, 48000) / 10.0));
    // The last window's centre is 24000 points before the end.
    const auto fadeAtWindowCentre = std::exp (-2.5 * (count - 24000) / (double) count);
    // A saw of amplitude A has an RMS of A / sqrt(3), so the level here is 3 x 0.33 / sqrt(3)
    // times the fade.
    EXPECT_NEAR (toDb (endLevel), toDb (3.0 * 0.33 / std::sqrt (3.0) * fadeAtWindowCentre), 0.1);
}
} // namespace
