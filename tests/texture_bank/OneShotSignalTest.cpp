#include "OneShotRenderer.h"
#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr int length = 48000;

std::vector<float> render (int sound, int variation)
{
    std::vector<float> out;
    vl::renderOneShotSound (sound, variation, out);
    return out;
}

double energy (const std::vector<float>& x, int from, int to)
{
    double sum = 1.0e-30;

    for (int i = std::max (from, 0); i < std::min (to, (int) x.size()); ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];

    return sum;
}

/** The gain that best turns b into a over samples from..to. */
double bestGain (const std::vector<float>& a, const std::vector<float>& b, int from, int to)
{
    double ab = 0.0, bb = 0.0;

    for (int i = from; i < to; ++i)
    {
        ab += (double) a[(size_t) i] * b[(size_t) i];
        bb += (double) b[(size_t) i] * b[(size_t) i];
    }

    return ab / bb;
}

juce::int64 seedOf (int sound, int variation) { return 31 * variation + 977 * sound + 2577; }
} // namespace

TEST (OneShotRenderer, GivesOneSecondTheSameEveryTimeAndADifferentStrikePerVariation)
{
    for (const int sound : { 12, 15, 20, 21, 32, 40, 43, 44, 53, 96, 151 })
    {
        const auto first = render (sound, 2);
        EXPECT_EQ (first.size(), (size_t) length);
        EXPECT_EQ (render (sound, 2), first) << "sound " << sound;

        for (const int other : { 0, 1, 3 })
            EXPECT_NE (render (sound, other), first) << "sound " << sound << " variation " << other;
    }
}

struct PitchCase
{
    int sound;
    double hz, tolerance; // relative
};

static std::string soundName (const ::testing::TestParamInfo<PitchCase>& info) { return "sound" + std::to_string (info.param.sound); }

class OneShotPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P (OneShotPitch, StrongestPartialSoundsAtTheRecipeFrequency)
{
    const auto c = GetParam();

    for (int variation = 0; variation < 4; ++variation)
    {
        const auto out = render (c.sound, variation);
        const double measured = analysis::peakFrequency (out.data(), 15, analysis::Window::none, 40.0, 16000.0);
        EXPECT_NEAR (measured, c.hz, c.hz * c.tolerance) << "variation " << variation;
    }
}

// Partials are spread by up to 1.5 % per strike; the later sounds' partials are exact.
INSTANTIATE_TEST_SUITE_P (Recipes, OneShotPitch, ::testing::Values (
    PitchCase { 12, 95, 0.03 }, // low and broad: its neighbours pull the peak a little
    PitchCase { 13, 2350, 0.016 }, PitchCase { 15, 620, 0.016 }, PitchCase { 16, 190, 0.016 },
    PitchCase { 17, 3270, 0.016 }, PitchCase { 18, 1450, 0.016 }, PitchCase { 19, 980, 0.016 }, PitchCase { 22, 520, 0.016 },
    PitchCase { 34, 587, 0.016 }, PitchCase { 35, 1040, 0.016 }, PitchCase { 36, 780, 0.016 }, PitchCase { 37, 2500, 0.016 },
    PitchCase { 38, 880, 0.016 }, PitchCase { 39, 3740, 0.016 }, PitchCase { 41, 380, 0.016 }, PitchCase { 42, 420, 0.016 },
    PitchCase { 44, 261.63, 0.005 },  // nature, root 60
    PitchCase { 46, 523.25, 0.005 },  // nature, root 72
    PitchCase { 96, 261.63, 0.005 },  // impact, three strikes
    PitchCase { 116, 130.81, 0.005 }, // percussion, root 48
    PitchCase { 64, 523.25, 0.005 }   // analog, root 72
), soundName);

struct StrikeCase
{
    int sound, spacing; // samples between strikes
};

static std::string strikeSoundName (const ::testing::TestParamInfo<StrikeCase>& info) { return "sound" + std::to_string (info.param.sound); }

class OneShotStrikes : public ::testing::TestWithParam<StrikeCase> {};

// Only the noise of a later sound is random, so two variations differ only in their noise, and
// their difference shows the burst of noise that opens each strike. The sounds chosen have short
// bursts, so each strike's onset shows to within a few samples.
TEST_P (OneShotStrikes, StrikesBeginAtTheRecipeOffsetsAndVariationsDifferOnlyInNoise)
{
    const auto c = GetParam();
    const auto a = render (c.sound, 0), b = render (c.sound, 1);

    // Past the noise the variations are the same tone, scaled to their own peaks.
    const double gain = bestGain (a, b, 4800, 9600);
    double tailDifference = 0.0;

    for (int i = 4800; i < length; ++i)
        tailDifference = std::max (tailDifference, std::abs (a[(size_t) i] - gain * b[(size_t) i]));

    EXPECT_LT (tailDifference, 1.0e-6);

    std::vector<float> noise (4800);

    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = (float) (a[i] - gain * b[i]);

    for (int strike = 1; strike < 3; ++strike)
    {
        const int expected = strike * c.spacing;
        int onset = 0;
        double bestRise = 0.0;

        for (int n = expected - c.spacing / 2; n < expected + c.spacing / 2; ++n)
        {
            const double rise = energy (noise, n, n + 32) / energy (noise, n - 32, n);

            if (rise > bestRise)
            {
                bestRise = rise;
                onset = n;
            }
        }

        EXPECT_NEAR (onset, expected, 8) << "strike " << strike;
    }
}

INSTANTIATE_TEST_SUITE_P (ThreeStrikeSounds, OneShotStrikes, ::testing::Values (
    StrikeCase { 54, 336 },  // 7 ms apart
    StrikeCase { 72, 336 },
    StrikeCase { 102, 336 },
    StrikeCase { 114, 480 }, // 10 ms
    StrikeCase { 138, 480 },
    StrikeCase { 108, 624 }  // 13 ms
), strikeSoundName);

TEST (OneShotRenderer, FadesTheLast50MillisecondsLinearlyBeforeScalingToThePeak)
{
    // The Triangle's tail is its four modes alone, so drawing the same modes again gives the
    // unfaded, unscaled tail.
    juce::Random random (seedOf (39, 2));
    std::vector<float> modes ((size_t) length, 0.0f);
    vl::addModes (modes, { { 1250, 0.6f, 1.2f }, { 3740, 1, 1 }, { 6230, 0.6f, 0.8f }, { 8720, 0.4f, 0.6f } }, 0.0f, 1.0f, random);

    const auto out = render (39, 2);
    const double gain = bestGain (out, modes, 24000, 45600);

    for (int i = 24000; i < length; ++i)
    {
        const double fade = i < 45600 ? 1.0 : 1.0 - (i - 45600) / 2400.0;
        ASSERT_NEAR (out[(size_t) i], gain * fade * modes[(size_t) i], 1.0e-6) << "sample " << i;
    }

    EXPECT_NE (modes[length - 1], 0.0f);
}

TEST (OneShotRenderer, PartialStopsWhenItsAmplitudeFallsToOneHundredThousandth)
{
    juce::Random random (7);
    std::vector<float> out ((size_t) length, 0.0f);
    // 60 dB in 10 ms, so 100 dB in about 17 ms (spread by the random decay and level).
    vl::addModes (out, { { 1000, 1, 0.01f } }, 0.0f, 1.0f, random);

    int last = -1;

    for (int i = 0; i < length; ++i)
        if (out[(size_t) i] != 0.0f)
            last = i;

    EXPECT_GT (last, 650);
    EXPECT_LT (last, 950);

    // One that starts below the floor adds nothing but still takes its four draws.
    juce::Random quiet (7), counted (7);
    std::vector<float> silent ((size_t) length, 0.0f);
    vl::addModes (silent, { { 1000, 0.00001f, 1 } }, 0.0f, 0.8f, quiet);
    EXPECT_EQ (silent, std::vector<float> ((size_t) length, 0.0f));

    for (int i = 0; i < 4; ++i)
        counted.nextFloat();

    EXPECT_EQ (quiet.getSeed(), counted.getSeed());
}

TEST (OneShotRenderer, PartialsAndBurstsRunningPastTheEndAreCutThere)
{
    const float start = 1.0f - 1.0f / 2048.0f; // sample 47976, 24 before the end

    juce::Random modesRandom (11);
    std::vector<float> modes ((size_t) length, 0.0f);
    vl::addModes (modes, { { 440, 1, 2 } }, start, 1.0f, modesRandom);

    juce::Random noiseRandom (11), counted (11);
    std::vector<float> noise ((size_t) length, 0.0f);
    vl::addNoiseBurst (noise, start, 5.0f, 1.0f, 5000.0f, noiseRandom);

    for (const auto* out : { &modes, &noise })
    {
        ASSERT_EQ (out->size(), (size_t) length);

        for (int i = 0; i < length; ++i)
            EXPECT_EQ ((*out)[(size_t) i] != 0.0f, i >= 47976) << "sample " << i;
    }

    // The burst draws its length and then one number per sample it writes.
    for (int i = 0; i < 1 + 24; ++i)
        counted.nextFloat();

    EXPECT_EQ (noiseRandom.getSeed(), counted.getSeed());
}
