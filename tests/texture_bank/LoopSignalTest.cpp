/*
 * Renders loop textures with vl::renderLoopSound and checks them by their signal. Sounds with no
 * loop recipe give silence, and no samples asked gives an empty result. Output repeats exactly but
 * differs by channel. For three sounds the test also measures burst timing, arch timing or
 * mains-hum lines, on 5 ms RMS frames or a long spectrum. Timings are in frames of 240 samples, so
 * at 48 kHz 110 frames is 550 ms and 6 frames is 30 ms.
 */
#include "LoopRenderer.h"
#include "SignalAnalysis.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// 146400 samples, about 3.05 s, cover the 131072-sample spectrum of the tape test and several
// burst and arch cycles.
constexpr int renderLength = 146400;
constexpr size_t frameLength = 240; // 5 ms

std::vector<float> render (int sound, int channel, int count = renderLength)
{
    // Starting with two values lets the tests show that the renderer replaces the vector's
    // contents rather than appending to them.
    std::vector<float> out { 1.0f, 2.0f };
    vl::renderLoopSound (sound, channel, out, count);
    return out;
}
} // namespace

TEST (LoopRenderer, SoundsWithoutALoopRecipeGiveSilence)
{
    for (const int sound : { 12, 13, 15, 23, 24, 31, 43, 44, 151, 175, -1, 176, 1000 })
        EXPECT_EQ (render (sound, 0, 480), std::vector<float> (480, 0.0f)) << "sound " << sound;
}

TEST (LoopRenderer, NoSamplesAskedGivesAnEmptyResult)
{
    EXPECT_TRUE (render (0, 0, 0).empty());
    EXPECT_TRUE (render (5, 1, -10).empty());
}

TEST (LoopRenderer, EachTextureRendersTheSameEveryTimeWithTwoDifferentChannels)
{
    for (int sound = 0; sound < numSounds; ++sound)
    {
        // One-shot and synth entries of the table have no loop texture, so only the others must
        // render non-silent output.
        if (soundTable[(size_t) sound].oneShot || soundTable[(size_t) sound].synth)
            continue;

        const auto left = render (sound, 0, 9600);
        EXPECT_EQ (render (sound, 0, 9600), left) << "sound " << sound;
        EXPECT_NE (render (sound, 1, 9600), left) << "sound " << sound;
        EXPECT_GT (*std::max_element (left.begin(), left.end()), 0.0f) << "sound " << sound;
    }
}

TEST (LoopRenderer, GravelCrunchesInBurstsEvery550MillisecondsEarlierOnTheRight)
{
    const auto left = analysis::rmsFrames (render (4, 0), frameLength);
    const auto right = analysis::rmsFrames (render (4, 1), frameLength);

    // The burst period is searched over 60..250 frames (0.3..1.25 s). The lag between channels is
    // searched over ±30 frames, where the expected -6 frames is the 30 ms lead.
    EXPECT_NEAR (analysis::bestLag (left, left, 60, 250), 110, 1);
    EXPECT_NEAR (analysis::bestLag (right, right, 60, 250), 110, 1);
    EXPECT_NEAR (analysis::bestLag (left, right, -30, 30), -6, 1); // 30 ms
}

TEST (LoopRenderer, MetalScrapesInArchesOf900MillisecondsEarlierOnTheRight)
{
    // The level follows |sin (pi x phase)| over each 0.9 s; find the period and phase of arch that
    // best match each channel's level.
    struct Fit
    {
        int period = 0, offset = 0;
        double score = -1.0;
    };

    auto fitArches = [] (const std::vector<double>& level)
    {
        Fit best;

        // Candidate periods of 120..240 frames span 0.6..1.2 s. Every phase offset is tried, and
        // the arch with the highest correlation wins.
        for (int period = 120; period <= 240; ++period)
        {
            for (int offset = 0; offset < period; ++offset)
            {
                std::vector<double> arch (level.size());

                for (size_t i = 0; i < arch.size(); ++i)
                    arch[i] = std::sin (analysis::pi * (double) ((i + (size_t) offset) % (size_t) period) / period);

                const double score = analysis::correlation (level, arch);

                if (score > best.score)
                    best = { period, offset, score };
            }
        }

        return best;
    };

    const auto left = fitArches (analysis::rmsFrames (render (11, 0), frameLength));
    const auto right = fitArches (analysis::rmsFrames (render (11, 1), frameLength));

    EXPECT_NEAR (left.period, 180, 2);
    EXPECT_NEAR (right.period, 180, 2);
    // Adding 180 before the modulo keeps the difference non-negative when the right channel's
    // offset is the smaller one. 10 frames is 50 ms.
    EXPECT_NEAR ((right.offset - left.offset + 180) % 180, 10, 2); // 50 ms
    EXPECT_GT (left.score, 0.6);
    EXPECT_GT (right.score, 0.6);
}

TEST (LoopRenderer, TapeCarriesItsMainsHum)
{
    // A spectral line that stands well above the hiss around it.
    auto expectLine = [] (const std::vector<float>& sound, double hz)
    {
        const auto magnitude = analysis::magnitudeSpectrum (sound.data(), 17, analysis::Window::hann);
        // The 17 pairs with 2^17 = 131072 points, so each bin is about 0.366 Hz and the ±20 Hz
        // band holds about 109 bins.
        const double binHz = 48000.0 / 131072.0;
        std::vector<double> band (magnitude.begin() + (long) ((hz - 20) / binHz), magnitude.begin() + (long) ((hz + 20) / binHz));
        // The partial sort puts the band's median in the middle. The line is then compared against
        // the typical hiss level rather than against the band's loudest bins.
        std::nth_element (band.begin(), band.begin() + (long) band.size() / 2, band.end());

        EXPECT_NEAR (analysis::peakFrequency (sound.data(), 17, analysis::Window::hann, hz - 20, hz + 20), hz, 0.5);
        EXPECT_GT (magnitude[(size_t) std::lround (hz / binHz)], 10.0 * band[band.size() / 2]) << hz << " Hz";
    };

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto tape = render (6, channel);
        expectLine (tape, 60.0);
        expectLine (tape, 180.0); // the weaker third harmonic
    }
}
