/*
 * Tests SoundEngine::renderSynthSample by measuring what each synth type actually produces. The
 * tests check the frequencies of chosen partials on each channel, the levels of the sustained
 * types, the decay of the parametric types 8 to 31, the organ's harmonics, which types differ
 * between channels, the band limiting at oscillator wraps, the glide's time constant, clamping of
 * out-of-range types, and that a retrigger leaves the oscillators running. playSettled sets
 * synthHz to the played frequency first, so no glide blurs the measurements. The helper functions
 * rebuild each parametric type's settings from its type number.
 */
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

using namespace synth_test;

namespace
{
constexpr double fs = 48000.0;
constexpr float testHz = 1000.0f;

/** Plays a type on a fresh engine's first voice that has already glided to hz. */
StereoSignal playSettled (int type, float hz, int numSamples, double rate = fs)
{
    SoundEngine engine;
    engine.prepare (rate, 512);
    engine.voices[0].synthHz = hz;
    return renderSynth (engine, engine.voices[0], type, hz, numSamples);
}

// The parametric settings cycle with different periods. Type 13, for example, has shape 5, right
// ratio 1.0009, modulator ratio 1 and decay 0.045 + 0.018 * 5 = 0.135 s.
int shapeOf (int type)   { return (type - 8) % 6; }
double rightRatioOf (int type) { return 1.0 + 0.0009 * ((type - 8) % 4); }
double modulatorRatioOf (int type) { return (type - 8) % 5 + 1; }
double decaySecondsOf (int type) { return 0.045 + 0.018 * ((type - 8) % 7); }

//==============================================================================
/** A component that a type must produce, as multiples of the played frequency per channel. */
struct PartialCase
{
    int type;
    double leftRatio, rightRatio;
    std::string what;
};

std::vector<PartialCase> partialCases()
{
    // At 1000 Hz the string is 48 samples long, and reading half a sample ahead makes the period
    // 47.5, so the pitch is 48 / 47.5 = 1.0105 times higher, about 1010.5 Hz.
    const auto stringRatio = (fs / testHz) / (std::round (fs / testHz) - 0.5);

    std::vector<PartialCase> cases {
        { 0, 0.5, 0.5, "sub sine an octave below" },
        { 1, 0.9977, 1.0023, "soft saw detuned apart per channel" },
        { 2, 1.0, 1.0, "square fundamental" },
        { 3, 1.0, 1.0, "FM glass carrier" },
        { 3, 4.5, 4.5, "FM glass first upper sideband (ratio 3.5)" },
        { 4, 1.0, 1.0, "FM bell carrier" },
        { 4, 2.41, 2.41, "FM bell first upper sideband (ratio 1.41)" },
        { 5, 1.0, 1.0, "organ fundamental" },
        { 6, 0.9942, 1.0058, "pad's loudest saw per channel" },
        { 7, stringRatio, stringRatio, "string: its length less the half sample its two-point average reads ahead" },
    };

    for (int type = 8; type <= 31; ++type)
    {
        // Every parametric type sounds its fundamental on the left, and on the right at its right
        // ratio.
        cases.push_back ({ type, 1.0, rightRatioOf (type), "parametric fundamental" });

        // Shape 4 is FM, whose first upper sideband lies at the carrier plus the modulator ratio.
        // Type 12, for example, has modulator ratio 5 and right ratio 1, so it expects 6000 Hz on
        // both channels.
        if (shapeOf (type) == 4)
            cases.push_back ({ type, 1.0 + modulatorRatioOf (type), rightRatioOf (type) + modulatorRatioOf (type),
                               "parametric FM first upper sideband" });
    }

    return cases;
}

TEST (SynthVoiceFrequency, EveryTypeSoundsAtItsFrequencyMeasuredFromTheSignal)
{
    for (const auto& c : partialCases())
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + ": " + c.what);
        // One second of signal, searched in full, and each peak must lie within half a cent of its
        // expectation.
        const auto signal = playSettled (c.type, testHz, (int) fs);

        const auto expectedLeft = testHz * c.leftRatio, expectedRight = testHz * c.rightRatio;
        EXPECT_NEAR (centsBetween (peakFrequencyNear (signal.left, 0, signal.left.size(), expectedLeft, fs), expectedLeft), 0.0, 0.5);
        EXPECT_NEAR (centsBetween (peakFrequencyNear (signal.right, 0, signal.right.size(), expectedRight, fs), expectedRight), 0.0, 0.5);
    }
}

TEST (SynthVoiceFrequency, FollowsTheEngineSampleRate)
{
    // The sub sine, the organ and the first parametric type are checked at two rates other than 48
    // kHz.
    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto& [type, ratio] : { std::pair { 0, 0.5 }, std::pair { 5, 1.0 }, std::pair { 8, 1.0 } })
        {
            SCOPED_TRACE ("rate " + std::to_string (rate) + ", type " + std::to_string (type));
            const auto signal = playSettled (type, 440.0f, (int) rate, rate);
            EXPECT_NEAR (centsBetween (peakFrequencyNear (signal.left, 0, signal.left.size(), 440.0 * ratio, rate), 440.0 * ratio), 0.0, 0.5);
        }
}

TEST (SynthVoiceGlide, SubSineAt110HzSettlesOnA55HzSine)
{
    SoundEngine engine;
    engine.prepare (fs, 512);
    const auto signal = renderSynth (engine, engine.voices[0], 0, 110.0f, (int) fs);   // glides from 220 Hz

    // Only the second half is measured, by which point the glide has long settled; 0.28 is the sub
    // sine's peak amplitude.
    EXPECT_NEAR (centsBetween (peakFrequencyNear (signal.left, 24000, 24000, 55.0, fs), 55.0), 0.0, 0.5);
    EXPECT_NEAR (toDb (amplitudeAt (signal.left, 24000, 24000, 55.0, fs)), toDb (0.28), 0.05);
}

//==============================================================================
struct LevelCase
{
    int type;
    double expectedRmsDb;
};

TEST (SynthVoiceLevels, SustainedTypesHaveTheirLevels)
{
    // Low enough that the band-limited wraps cost next to nothing, long enough that the
    // detuned saws' beats average out.
    constexpr float levelHz = 100.0f;

    // The RMS of a unit saw and of a unit sine; the square's RMS equals its amplitude of 0.2.
    const auto sawRms = 1.0 / std::sqrt (3.0), sineRms = 1.0 / std::sqrt (2.0);
    // The organ sums the squares of its drawbars 1, 0.6, 0.4, 0.25 and 0.15 as sines. The pad sums
    // three saws whose relative levels are 1, 0.8 and 0.5.
    const LevelCase cases[] {
        { 0, toDb (0.28 * sineRms) },
        { 1, toDb (0.33 * sawRms) },
        { 2, toDb (0.2) },
        { 3, toDb (0.3 * sineRms) },
        { 4, toDb (0.3 * sineRms) },
        { 5, toDb (0.2 * std::sqrt ((1.0 + 0.36 + 0.16 + 0.0625 + 0.0225) / 2.0)) },
        { 6, toDb (0.17 * sawRms * std::sqrt (1.0 + 0.64 + 0.25)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type));
        // Twenty seconds, so beats between detuned voices average out within the 0.1 dB tolerance.
        const auto signal = playSettled (c.type, levelHz, 20 * (int) fs);

        EXPECT_NEAR (rmsDb (signal.left, 0, signal.left.size()), c.expectedRmsDb, 0.1);
        EXPECT_NEAR (rmsDb (signal.right, 0, signal.right.size()), c.expectedRmsDb, 0.1);
    }
}

TEST (SynthVoiceLevels, ParametricTypesStartAtTheirLevelAndDecayWithTheirTimeConstant)
{
    for (int type = 8; type <= 31; ++type)
    {
        SCOPED_TRACE ("type " + std::to_string (type));
        const auto tau = decaySecondsOf (type);
        // Eight time constants of signal, so both measuring points, at 4 and 6 tau, fall well
        // inside it.
        const auto signal = playSettled (type, testHz, (int) (fs * 8.0 * tau));

        // Measured late in the tone, where the overtones and the FM index (whose sidebands can
        // fold onto the fundamental) have faded, so the fundamental's level is the envelope alone.
        constexpr size_t window = 480;
        const auto levelAt = [&] (double seconds) {
            // A 10 ms window centred on the given time.
            return amplitudeAt (signal.left, (size_t) (seconds * fs) - window / 2, window, testHz, fs);
        };
        const auto early = 4.0 * tau, late = 6.0 * tau;
        // Across 2 tau an exponential falls by a factor of e^2, so 2 tau divided by the log of the
        // level ratio gives back tau.
        const auto measuredTau = (late - early) / std::log (levelAt (early) / levelAt (late));

        EXPECT_NEAR (measuredTau / tau, 1.0, 0.01);
        // Multiplying the early level by exp(early / tau) extrapolates back to time zero, where
        // the level must be 0.24.
        EXPECT_NEAR (toDb (levelAt (early) * std::exp (early / tau)), toDb (0.24), 0.2);
    }
}

TEST (SynthVoiceLevels, ShapeTwoStopsItsOvertonesBelowTheBandEdge)
{
    // Type 10 has shape 2. The 4800 samples hold exactly 300 cycles of 3000 Hz, so the correlation
    // does not leak between harmonics.
    const auto signal = playSettled (10, 3000.0f, 4800);

    const auto fundamental = amplitudeAt (signal.left, 0, 4800, 3000.0, fs);
    EXPECT_GT (toDb (amplitudeAt (signal.left, 0, 4800, 18000.0, fs) / fundamental), -30.0);   // 6th: 18000 < 20160
    EXPECT_LT (toDb (amplitudeAt (signal.left, 0, 4800, 21000.0, fs) / fundamental), -100.0);  // 7th: 21000 is not
}

TEST (SynthVoiceLevels, OrganHasItsDrawbarHarmonics)
{
    const auto signal = playSettled (5, testHz, (int) fs);
    // Relative drawbar levels for harmonics 1 to 6; the fifth is off, so it must measure below
    // -100 dB.
    const double drawbars[] { 1.0, 0.6, 0.4, 0.25, 0.0, 0.15 };

    for (int harmonic = 1; harmonic <= 6; ++harmonic)
    {
        const auto measured = amplitudeAt (signal.left, 0, signal.left.size(), testHz * (float) harmonic, fs);
        const auto expected = 0.2 * drawbars[harmonic - 1];

        if (expected > 0.0)
            EXPECT_NEAR (toDb (measured), toDb (expected), 0.05) << "harmonic " << harmonic;
        else
            EXPECT_LT (toDb (measured), -100.0) << "harmonic " << harmonic;
    }
}

TEST (SynthVoiceLevels, StereoTypesDifferBetweenChannelsAndMonoTypesDoNot)
{
    for (int type = 0; type <= 31; ++type)
    {
        const auto signal = playSettled (type, 330.0f, 4800);
        // Parametric types are mono when (type - 8) % 4 is 0, giving a right ratio of exactly 1:
        // types 8, 12, 16, 20, 24 and 28.
        const auto mono = type == 0 || type == 2 || type == 5 || type == 7 || (type >= 8 && rightRatioOf (type) == 1.0);

        if (mono)
        {
            EXPECT_EQ (signal.left, signal.right) << "type " << type;
            continue;
        }

        std::vector<float> difference;
        for (size_t i = 0; i < signal.left.size(); ++i)
            difference.push_back (signal.left[i] - signal.right[i]);

        // The FM types' right modulator runs 0.3 rad ahead; the rest detune their channels.
        EXPECT_GT (rmsDb (difference, 0, difference.size()) - rmsDb (signal.left, 0, signal.left.size()), -60.0) << "type " << type;
    }
}

//==============================================================================
struct AliasCase
{
    int type;
    float hz;
    double fundamentalHz;
    int harmonic;   // first harmonic above the sample rate, folding to a low frequency
};

TEST (SynthVoiceBandLimit, WrapsAreBandLimitedSoHighHarmonicsBarelyFoldBack)
{
    // A naive oscillator would put these folded harmonics about 32 dB below the fundamental.
    const AliasCase cases[] {
        { 1, 1000.0f, 997.7, 49 },     // saw, left channel
        { 2, 1234.5f, 1234.5, 39 },    // square (odd harmonics only)
        { 6, 1000.0f, 994.2, 49 },     // pad's loudest saw
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type));
        const auto signal = playSettled (c.type, c.hz, (int) fs);

        // A harmonic above the rate folds to its distance from fs. The saw gives 49 * 997.7 =
        // 48887.3, folding to 887.3 Hz, and the square gives 39 * 1234.5 = 48145.5, folding to
        // 145.5 Hz.
        const auto aliasHz = std::abs (c.harmonic * c.fundamentalHz - fs);
        const auto aliasDb = toDb (amplitudeAt (signal.left, 0, signal.left.size(), aliasHz, fs)
                                   / amplitudeAt (signal.left, 0, signal.left.size(), c.fundamentalHz, fs));
        EXPECT_LT (aliasDb, -60.0) << "folded harmonic at " << aliasHz << " Hz";
    }
}

//==============================================================================
TEST (SynthVoiceGlide, FrequencyGlidesWithASixMillisecondTimeConstant)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("rate " + std::to_string (rate));
        SoundEngine engine;
        engine.prepare (rate, 512);
        auto& voice = engine.voices[0];
        voice.synthHz = 220.0f;

        // One time constant in samples, for example 0.006 * 48000 = 288.
        const auto samples = (int) std::lround (0.006 * rate);
        float right = 0.0f;

        for (int i = 0; i < samples; ++i)
            engine.renderSynthSample (voice, 0, 440.0f, right, false);

        const auto reached = (voice.synthHz - 220.0) / 220.0;
        // The first check uses the rounded sample count, which at 44100 is 265 rather than 264.6.
        // The second checks 1 - 1/e = 0.632.
        EXPECT_NEAR (reached, 1.0 - std::exp (-samples / (0.006 * rate)), 1.0e-4);
        EXPECT_NEAR (reached, 0.632, 0.002);
    }
}

//==============================================================================
std::vector<float> renderInterleaved (int type, int numSamples)
{
    const auto signal = playSettled (type, 330.0f, numSamples);
    // Left then right in one vector, so a single comparison covers both channels.
    std::vector<float> both (signal.left);
    both.insert (both.end(), signal.right.begin(), signal.right.end());
    return both;
}

TEST (SynthVoiceTypes, TypesOutsideTheClassicRangePlayTheNearestParametricType)
{
    const auto lowest = renderInterleaved (8, 4000);
    const auto highest = renderInterleaved (31, 4000);
    EXPECT_NE (lowest, highest);

    // Types below 8 must sound like type 8, and types above 31 like type 31, including the
    // extremes of int.
    for (const auto type : { -1, -8, -1000, INT_MIN })
        EXPECT_EQ (renderInterleaved (type, 4000), lowest) << "type " << type;

    for (const auto type : { 32, 40, 1000, INT_MAX })
        EXPECT_EQ (renderInterleaved (type, 4000), highest) << "type " << type;
}

TEST (SynthVoiceTypes, ARetriggerLeavesTheOscillatorsRunning)
{
    for (int type = 0; type <= 31; ++type)
    {
        if (type == 7)
            continue;   // the string is re-excited by design

        SoundEngine plain, retriggered;
        plain.prepare (fs, 512);
        retriggered.prepare (fs, 512);
        float rightPlain = 0.0f, rightRetriggered = 0.0f;

        for (int i = 0; i < 2000; ++i)
        {
            const auto a = plain.renderSynthSample (plain.voices[0], type, 500.0f, rightPlain, false);
            // The second engine retriggers every 300 samples, and memcmp demands the same bits as
            // the engine that never retriggers, on both channels.
            const auto b = retriggered.renderSynthSample (retriggered.voices[0], type, 500.0f, rightRetriggered, i % 300 == 0);
            ASSERT_EQ (std::memcmp (&a, &b, sizeof (float)), 0) << "type " << type << " sample " << i;
            ASSERT_EQ (std::memcmp (&rightPlain, &rightRetriggered, sizeof (float)), 0) << "type " << type << " sample " << i;
        }
    }
}
} // namespace
