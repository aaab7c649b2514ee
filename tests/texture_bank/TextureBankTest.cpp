/*
 * Checks the texture bank against the loop renderer and against rules of its own: which sounds get
 * storage and how much, the level, mean and seam of each loop, an exact rebuild of each loop from
 * the renderer's output, the peak and tail of each one-shot variation, and that building it gives
 * the same bits every time. Most tests read one bank through sharedBank, built on first use and
 * kept. The determinism tests build fresh banks, or start this program again to run a disabled
 * helper that prints the bank's hash, which the parent compares with its own.
 */
#include "LoopRenderer.h"
#include "SignalAnalysis.h"
#include "SoundTable.h"
#include "TextureBank.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace
{
constexpr size_t loopLength = 144000;
// A one-shot sound stores four variations back to back, so its vector holds 4 * 48000 = 192000
// samples.
constexpr size_t variationLength = 48000;

const vl::TextureBank& sharedBank()
{
    // A function-local static, so the bank is fetched once, on first call, and the handle stays
    // alive for the rest of the program.
    static const auto bank = vl::getSharedTextureBank();
    return *bank;
}

bool isLoop (const SoundInfo& info) { return ! info.oneShot && ! info.synth; }

uint64_t hashBank (const vl::TextureBank& bank)
{
    // Hashing no samples yields the FNV-1a offset basis, the seed for the chain below.
    uint64_t hash = analysis::hashSamples ({});

    for (size_t s = 0; s < (size_t) numSounds; ++s)
    {
        // Chains the hash through both loop channels and then the one-shots of every sound in
        // index order, so a change to any bit, length or order changes the result; empty vectors
        // add nothing.
        hash = analysis::hashSamples (bank.loops[s][0], hash);
        hash = analysis::hashSamples (bank.loops[s][1], hash);
        hash = analysis::hashSamples (bank.oneShots[s], hash);
    }

    return hash;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // Compares bit patterns rather than values; the empty check keeps memcmp away from the data
    // pointer of an empty vector.
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

/** Both channels of a loop as the bank should hold them, from the renderer's output, written out
    plainly with the C library's tanh. */
std::array<std::vector<float>, 2> expectedLoop (int sound)
{
    std::array<std::vector<float>, 2> channels;
    double squares = 0.0;

    for (int c = 0; c < 2; ++c)
    {
        std::vector<float> rendered;
        // Renders 2400 samples past the loop's end so that this tail can be crossfaded into the
        // loop's start.
        vl::renderLoopSound (sound, c, rendered, (int) loopLength + 2400);
        auto& loop = channels[(size_t) c];
        loop.assign (rendered.begin(), rendered.begin() + (long) loopLength);

        for (size_t k = 0; k < 2400; ++k)
        {
            const float w = (float) k / 2400.0f;
            // Equal-power crossfade: at k = 0 the sample is rendered[144000], the one that follows
            // rendered[143999], the loop's last sample; at k = 1200 both weights are about 0.707.
            loop[k] = std::sqrt (w) * rendered[k] + std::sqrt (1.0f - w) * rendered[loopLength + k];
        }

        double sum = 0.0;

        for (auto x : loop)
            sum += x;

        // The mean is removed per channel, but squares are summed over both channels so that one
        // gain serves both.
        const auto mean = (float) (sum / (double) loopLength);

        for (auto& x : loop)
        {
            x -= mean;
            squares += (double) x * x;
        }
    }

    // Sets the joint RMS of both channels to 0.2, so a loop at RMS 0.05 gets g = 4; the 1e-12
    // keeps a silent loop from dividing by zero.
    const auto g = (float) (0.2 / std::sqrt (squares / (2.0 * loopLength) + 1.0e-12));

    for (auto& loop : channels)
        for (auto& x : loop)
            x = std::tanh (1.2f * g * x) / 1.2f;

    return channels;
}
} // namespace

TEST (TextureBank, StoresTwoLoopChannelsOrFourVariationsOrNothingBySoundKind)
{
    const auto& bank = sharedBank();
    int loops = 0, oneShots = 0;

    for (size_t s = 0; s < (size_t) numSounds; ++s)
    {
        SCOPED_TRACE ("sound " + std::to_string (s));
        const auto& info = soundTable[s];
        // Only sounds that are neither one-shot nor synth get loop channels.
        const size_t expectedLoopLength = isLoop (info) ? loopLength : 0;
        EXPECT_EQ (bank.loops[s][0].size(), expectedLoopLength);
        EXPECT_EQ (bank.loops[s][1].size(), expectedLoopLength);
        EXPECT_EQ (bank.oneShots[s].size(), info.oneShot ? 4 * variationLength : 0);
        loops += isLoop (info) ? 1 : 0;
        oneShots += info.oneShot ? 1 : 0;
    }

    EXPECT_EQ (loops, 13);
    EXPECT_EQ (oneShots, 131);

    // A synth sound, a one-shot among the loops and a loop among the one-shots.
    EXPECT_TRUE (bank.loops[31][0].empty() && bank.loops[31][1].empty() && bank.oneShots[31].empty());
    EXPECT_TRUE (bank.loops[12][0].empty() && bank.loops[12][1].empty());
    EXPECT_TRUE (bank.oneShots[14].empty());
}

TEST (TextureBank, LoopsStayInsideTheSoftLimitAroundZeroAtTheirLevelWithoutAJumpAtTheSeam)
{
    const auto& bank = sharedBank();
    const float limit = 1.0f / 1.2f;

    for (size_t s = 0; s < (size_t) numSounds; ++s)
    {
        if (! isLoop (soundTable[s]))
            continue;

        double squares = 0.0;

        for (const auto& channel : bank.loops[s])
        {
            double sum = 0.0;
            float peak = 0.0f;

            for (auto x : channel)
            {
                sum += x;
                squares += (double) x * x;
                peak = std::max (peak, std::abs (x));
            }

            EXPECT_LE (peak, limit) << "sound " << s;
            // The tanh acts after the mean is removed, so the mean is only near zero, not exactly
            // zero.
            EXPECT_NEAR (sum / (double) channel.size(), 0.0, 0.02) << "sound " << s;

            // Wrapping round is no bigger a step than the texture takes anywhere else.
            float largestStep = 0.0f;

            for (size_t i = 1; i < channel.size(); ++i)
                largestStep = std::max (largestStep, std::abs (channel[i] - channel[i - 1]));

            // The seam passes if its step is no larger than the largest step between neighbouring
            // samples.
            EXPECT_LE (std::abs (channel.front() - channel.back()), largestStep) << "sound " << s;
        }

        // An RMS of 0.2 before the soft limit, which lowers it, and lowers spiky textures most.
        const double rms = std::sqrt (squares / (2.0 * loopLength));
        // Since |tanh(y) / 1.2| never exceeds |y| / 1.2, the soft limit can only lower the RMS of
        // 0.2; the floor of 0.09 sets how far a spiky texture may fall.
        EXPECT_LE (rms, 0.2 + 1.0e-6) << "sound " << s;
        EXPECT_GE (rms, 0.09) << "sound " << s;
    }
}

TEST (TextureBank, LoopsAreTheRenderedTexturesMadeSeamlessAndNormalised)
{
    const auto& bank = sharedBank();
    double worst = 0.0;

    for (int s = 0; s < numSounds; ++s)
    {
        if (! isLoop (soundTable[(size_t) s]))
            continue;

        const auto expected = expectedLoop (s);

        for (size_t c = 0; c < 2; ++c)
        {
            const auto& stored = bank.loops[(size_t) s][c];
            ASSERT_EQ (stored.size(), loopLength);

            for (size_t i = 0; i < loopLength; ++i)
                worst = std::max (worst, (double) std::abs (stored[i] - expected[c][i]));

            // The wrap from the last sample to the first is a step the renderer itself made.
            EXPECT_NEAR (stored[0], expected[c][0], 3.0e-7) << "sound " << s << " channel " << c;
            EXPECT_NEAR (stored[loopLength - 1], expected[c][loopLength - 1], 3.0e-7) << "sound " << s << " channel " << c;
        }
    }

    // The bank's tanh is exact to about one step of the last bit; the C library's to a few.
    EXPECT_LE (worst, 3.0e-7);
}

TEST (TextureBank, OneShotVariationsPeakAtExactlyPointSixAndEndFadedOut)
{
    const auto& bank = sharedBank();

    for (size_t s = 0; s < (size_t) numSounds; ++s)
    {
        if (! soundTable[s].oneShot)
            continue;

        for (size_t v = 0; v < 4; ++v)
        {
            const float* variation = bank.oneShots[s].data() + v * variationLength;
            float peak = 0.0f;

            for (size_t i = 0; i < variationLength; ++i)
                peak = std::max (peak, std::abs (variation[i]));

            // Exact equality: scaling must put the largest magnitude of each variation exactly on
            // 0.6f.
            EXPECT_EQ (peak, 0.6f) << "sound " << s << " variation " << v;
            // The last sample keeps 1 / 2400 of a level that is at most the peak.
            EXPECT_LE (std::abs (variation[variationLength - 1]), 0.6f / 2400.0f) << "sound " << s << " variation " << v;
        }
    }
}

TEST (TextureBank, RendersTheSameBankEveryTime)
{
    // Two banks built here, apart from the shared one; their one-shots are also compared with the
    // shared bank's.
    const vl::TextureBank first, second;

    for (size_t s = 0; s < (size_t) numSounds; ++s)
    {
        EXPECT_TRUE (sameBits (first.loops[s][0], second.loops[s][0])) << "sound " << s;
        EXPECT_TRUE (sameBits (first.loops[s][1], second.loops[s][1])) << "sound " << s;
        EXPECT_TRUE (sameBits (first.oneShots[s], second.oneShots[s])) << "sound " << s;
        EXPECT_TRUE (sameBits (first.oneShots[s], sharedBank().oneShots[s])) << "sound " << s;
    }
}

namespace
{
constexpr const char* hashMarker = "texture bank hash: ";

// The hash becomes hexadecimal text through a signed 64-bit cast, the same in both processes.
juce::String bankHashText() { return juce::String::toHexString ((juce::int64) hashBank (sharedBank())); }
} // namespace

// Not a test of its own: the helper that the next test runs in a second process of this program.
TEST (TextureBank, DISABLED_ReportsItsHashToTheProcessThatStartedIt)
{
    std::cout << hashMarker << bankHashText() << "\n";
}

TEST (TextureBank, RendersTheSameBankInAnotherProcess)
{
    juce::ChildProcess child;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // Starts this same executable running only the disabled helper; its name begins with
    // DISABLED_, so the helper runs only when the flag for disabled tests is passed.
    ASSERT_TRUE (child.start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                  "--gtest_filter=TextureBank.DISABLED_ReportsItsHashToTheProcessThatStartedIt" }));
    const auto output = child.readAllProcessOutput();

    ASSERT_TRUE (output.contains (hashMarker)) << output;
    // Takes the text between the marker and the end of its line and checks it against this
    // process's own hash.
    EXPECT_EQ (output.fromFirstOccurrenceOf (hashMarker, false, false).upToFirstOccurrenceOf ("\n", false, false), bankHashText());
}

TEST (TextureBank, IsBuiltOnceAndSharedByEveryCaller)
{
    const auto first = vl::getSharedTextureBank();
    const auto second = vl::getSharedTextureBank();

    EXPECT_EQ (first.get(), second.get());
    // Both handles point to the same bank, so the count is at least two.
    EXPECT_GE (first.use_count(), 2);
}
