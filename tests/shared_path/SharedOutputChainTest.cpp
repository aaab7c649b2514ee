/*
 * Tests the output stages of the shared path: an exact bypass at mix 0, exact silence for silent
 * input, a mono bus that gets the mean of both channels, a compressor with a fixed 4:1 ratio and
 * fixed timing, and a soft clipper. allLayerKinds gives each test layers of several kinds at once.
 * settle plays a held square that drops to 0.01 and records compressor readings at chosen block
 * ends; softClip is the reference curve for the clipper.
 */
#include "SharedPathHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace shared_path_test;

namespace
{
/** Every kind of layer playing: a loop, a one-shot, a synth with envelope and the string. */
EngineParams allLayerKinds()
{
    auto p = plainSharedParams();
    p.shadow = 100.0f;
    enableLayer (p, 0, 4);
    enableLayer (p, 1, 33);
    // enableLayer returns the layer, so its envelope can be switched on in the same statement.
    enableLayer (p, 2, 160).adsr = true;
    return p;
}

/** The steady output for a held square wave of this peak, and the compressor's readings. */
struct Settled
{
    float output;
    float reductionAfter5ms;
    float largestReduction;
    float reductionAfterRelease;
};

// Blocks of 240 samples are 5 ms at 48 kHz. The first block ends one attack time in; the level
// drops at 43200 (0.9 s); and 43200 + 0.12 × 48000 = 48960 is a block end one release time later.
Settled settle (const EngineParams& params, float peak)
{
    SoundEngine engine;
    engine.prepare (48000.0, 240);
    auto left = heldSquare (60000, 200.0, { { 0, peak }, { 43200, 0.01f } });
    auto right = left;

    Settled s {};
    juce::ScopedNoDenormals noDenormals;

    for (size_t start = 0; start < left.size(); start += 240)
    {
        engine.process (left.data() + start, right.data() + start, 240, params);

        if (start == 0)
            s.reductionAfter5ms = engine.compReductionDb;

        if (start + 240 == 43200)
        {
            // The last sample before the drop, taken as an absolute value because the square
            // alternates sign.
            s.output = std::abs (left[start + 239]);
            s.largestReduction = engine.compReductionMaxDb;
        }

        if (start + 240 == 43200 + (size_t) (0.12 * 48000.0))
            s.reductionAfterRelease = engine.compReductionDb;
    }

    return s;
}

// Linear while |v| / 0.95 stays at or below 0.7, that is up to 0.665; above that, a tanh knee
// approaches 0.95. For v = 1: a = 1.0526, tanh (1.175) = 0.826, (0.2478 + 0.7) × 0.95 = 0.9004.
float softClip (float v)
{
    const auto a = std::abs (v) / 0.95f;
    return a <= 0.7f ? v : std::copysign ((std::tanh ((a - 0.7f) / 0.3f) * 0.3f + 0.7f) * 0.95f, v);
}
} // namespace

TEST (SharedOutputChain, MixAtZeroPassesTheInputBitForBit)
{
    auto params = allLayerKinds();
    params.mix = 0.0f;
    const auto left = makeDrums (48000.0, 2.0, 0.9f, DrumTails::cut);
    const auto right = makeDrums (48000.0, 2.0, 0.5f, DrumTails::cut, 11);

    for (const auto mono : { false, true })
    {
        SCOPED_TRACE (mono ? "mono" : "stereo");
        SoundEngine engine;
        engine.prepare (48000.0, 480);
        auto outL = left, outR = right;
        render (engine, params, outL.data(), mono ? outL.data() : outR.data(), left.size(), 480);

        // memcmp makes the comparison bit for bit, so even changes that would compare equal as
        // floats, such as -0.0 against 0.0, fail it.
        EXPECT_EQ (std::memcmp (outL.data(), left.data(), left.size() * sizeof (float)), 0);

        if (! mono)
        {
            EXPECT_EQ (std::memcmp (outR.data(), right.data(), right.size() * sizeof (float)), 0);
        }
    }
}

TEST (SharedOutputChain, SilenceInGivesExactSilenceOut)
{
    auto params = allLayerKinds();
    params.gainMatch = true;
    params.compOn = true;
    params.clipOn = true;
    params.limitOn = true;
    params.satOn = true;
    params.output = 6.0f;

    // Every trigger mode is tried, so no mode may create sound from silence.
    for (const auto trigger : { 0, 1, 2 })
    {
        SCOPED_TRACE (trigger);
        params.trigger = trigger;
        SoundEngine engine;
        engine.prepare (48000.0, 512);
        std::vector<float> left (96000, 0.0f), right = left;
        render (engine, params, left.data(), right.data(), left.size());

        EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
        EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
    }
}

TEST (SharedOutputChain, MonoBusReceivesTheMeanOfBothChannels)
{
    auto params = allLayerKinds();
    params.distance = 70.0f;
    const auto input = makeDrums (48000.0, 1.0, 0.9f, DrumTails::cut);
    auto stereoL = input, stereoR = input, mono = input;

    SoundEngine stereoEngine, monoEngine;
    stereoEngine.prepare (48000.0, 512);
    monoEngine.prepare (48000.0, 512);
    render (stereoEngine, params, stereoL.data(), stereoR.data(), input.size());
    render (monoEngine, params, mono.data(), mono.data(), input.size());

    auto spread = 0.0f;

    for (size_t i = 0; i < input.size(); ++i)
    {
        // Exact equality: the mono output must be exactly (L + R) × 0.5 of the stereo render.
        ASSERT_EQ (mono[i], (stereoL[i] + stereoR[i]) * 0.5f) << "sample " << i;
        spread = std::max (spread, std::abs (stereoL[i] - stereoR[i]));
    }

    // With distance at 70 the channels really differ, so the mono check cannot pass just because L
    // equals R.
    EXPECT_GT (spread, 0.01f);
}

TEST (SharedOutputChain, CompressorRunsAtAFixedFourToOneWithFixedTiming)
{
    struct Case { const char* name; float amount, ratio, attackMs, releaseMs; };
    const Case cases[] {
        { "default timing", 100.0f, 4.0f, 5.0f, 120.0f },
        { "ratio and timing settings ignored", 100.0f, 20.0f, 50.0f, 500.0f },
        { "amount 0: threshold at 0 dB, no make-up", 0.0f, 4.0f, 5.0f, 120.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto params = plainSharedParams();
        params.mix = 0.0f;
        params.compOn = true;
        params.compAmt = c.amount;
        params.compRatio = c.ratio;
        params.compAttack = c.attackMs;
        params.compRelease = c.releaseMs;

        // A peak of -6.02 dB against the threshold of -0.3 x amount dB, at 4:1.
        const auto thresholdDb = -0.3 * c.amount;
        const auto makeupDb = -0.4 * thresholdDb;
        const auto reductionDb = 0.75 * std::max (levelDb (0.5f) - thresholdDb, 0.0);
        const auto s = settle (params, 0.5f);

        EXPECT_NEAR (s.largestReduction, reductionDb, 0.01);
        EXPECT_NEAR (levelDb (s.output), levelDb (0.5f) - reductionDb + makeupDb, 0.01);
        // One time constant after the start, a one-pole attack has reached 1 - e^-1 (63%) of the
        // final reduction; one release time after the drop, e^-1 (37%) of it is left.
        EXPECT_NEAR (s.reductionAfter5ms, reductionDb * (1.0 - std::exp (-1.0)), 0.02);
        EXPECT_NEAR (s.reductionAfterRelease, reductionDb * std::exp (-1.0), 0.02);
    }
}

TEST (SharedOutputChain, ClipperIsLinearBelowTheKneeAndBendsTowards095)
{
    struct Case { float driveDb, input; };
    // At 6 dB the drive is about 1.995, so 0.3 becomes 0.599 and stays linear, while 0.5 becomes
    // 0.998 and bends.
    const Case cases[] { { 0.0f, 0.6f }, { 0.0f, 1.0f }, { 0.0f, -1.0f }, { 0.0f, 3.0f }, { 6.0f, 0.3f }, { 6.0f, 0.5f } };

    EXPECT_NEAR (softClip (1.0f), 0.9004f, 1.0e-4f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.driveDb << " dB, " << c.input);
        auto params = plainSharedParams();
        params.mix = 0.0f;
        params.clipOn = true;
        params.clipDrive = c.driveDb;

        SoundEngine engine;
        engine.prepare (48000.0, 512);
        std::vector<float> left (64, c.input), right = left;
        render (engine, params, left.data(), right.data(), left.size());

        const auto driven = c.input * std::pow (10.0f, c.driveDb / 20.0f);
        EXPECT_NEAR (left.back(), softClip (driven), 1.0e-6f);
        EXPECT_LE (std::abs (left.back()), 0.95f);

        // 0.665 is 0.7 × 0.95, the knee of the curve.
        if (std::abs (driven) < 0.665f)
        {
            EXPECT_NEAR (left.back(), driven, 1.0e-6f);
        }
    }
}
