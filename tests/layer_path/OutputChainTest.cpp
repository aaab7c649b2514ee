/*
 * Tests the engine's output chain (mix, saturation, compressor, clipper, limiter and output gain)
 * by rendering a prepared SoundEngine over whole buffers and comparing the result bit for bit or
 * against values worked out from each stage's curve. The fixture sets up three layers of different
 * source kinds, and `useSecondLayerSet` puts three other kinds into the same three slots. Each
 * case re-prepares the engine before rendering, so detector, envelope and delay state from one
 * case never reaches the next. Most stage tests set the mix to 0, so only the chain shapes the
 * input and the expected values follow from the curve alone.
 */
#include "LayerPathHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace layer_path_test;

namespace
{
/** Three layers playing, each a different kind of source; `useSecondLayerSet` swaps in the others. */
class OutputChain : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so `sample` already holds its sine when layer 0
    // takes its address; the shadow at 100 keeps that stage active in every test.
    void SetUp() override
    {
        engine.prepare (48000.0, 512);
        params = plainLayerParams();
        params.shadow = 100.0f;
        enableLayer (params, 0, 3, &sample).pitchLock = 60.0f;   // user sample
        enableLayer (params, 1, 117).distance = 40.0f;           // "Dry Kick", a one-shot
        enableLayer (params, 2, 2).width = 200.0f;               // a loop texture
    }

    // Uses slots 0 to 2 again, so it replaces the first three layers rather than adding to them.
    void useSecondLayerSet()
    {
        enableLayer (params, 0, 31).distance = 40.0f;            // plucked string
        enableLayer (params, 1, 30).adsr = true;                 // "Detuned Pad"
        enableLayer (params, 2, 160).pitchLock = 80.0f;          // "Additive Key"
    }

    // Mode 2 is the asymmetric Tube curve (see the saturation cases), so the silence test also
    // covers a curve whose output is not symmetric around zero.
    void switchWholeChainOn()
    {
        params.gainMatch = true;
        params.satOn = true;
        params.satMode = 2;
        params.compOn = true;
        params.clipOn = true;
        params.limitOn = true;
    }

    /** The steady output for a constant input level, after the chain has settled. */
    float settledOutput (float input)
    {
        // Re-preparing here lets one fixture run many cases in a row; one second of constant input
        // at 48 kHz lets the detectors settle, and only the last left sample is read.
        engine.prepare (48000.0, 512);
        std::vector<float> left ((size_t) 48000, input), right = left;
        render (engine, params, left.data(), right.data(), left.size());
        return left.back();
    }

    // A two-second sine that stays alive as long as the fixture, because layer 0 only stores a
    // pointer to it.
    UserSample sample = makeSineSample (261.6256, 2.0);
    SoundEngine engine;
    EngineParams params;
};

// Needs makeDrums to return at least n samples, since the tone is added to the first n entries in
// place.
std::vector<float> drumsAndTone (size_t n)
{
    auto x = makeDrums (48000.0, (double) n / 48000.0, 0.9f);
    const auto tone = makeSine (330.0, 0.05, n);

    for (size_t i = 0; i < n; ++i)
        x[i] += tone[i];

    return x;
}
} // namespace

TEST_F (OutputChain, MixAtZeroPassesTheInputBitForBit)
{
    params.mix = 0.0f;
    const auto n = (size_t) 96000;
    const auto left = drumsAndTone (n);
    auto right = makeSine (97.0, 0.4, n);

    // The order matters: the first pass runs with the SetUp layers, and once `useSecondLayerSet`
    // has run, those layers stay for both channel modes of the second pass.
    for (const auto secondSet : { false, true })
    {
        if (secondSet)
            useSecondLayerSet();

        for (const auto mono : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (mono ? "mono" : "stereo") << (secondSet ? ", second layer set" : ""));
            engine.prepare (48000.0, 512);
            auto outL = left;
            auto outR = right;
            // In mono both channel pointers point at `outL`, so the engine reads and writes one
            // shared buffer and only the left side is compared.
            render (engine, params, outL.data(), mono ? outL.data() : outR.data(), n, 480);

            EXPECT_EQ (std::memcmp (outL.data(), left.data(), n * sizeof (float)), 0);

            if (! mono)
            {
                EXPECT_EQ (std::memcmp (outR.data(), right.data(), n * sizeof (float)), 0);
            }
        }
    }
}

TEST_F (OutputChain, SilenceInGivesExactSilenceOut)
{
    // Every stage is switched on, with +6 dB of output gain on top, so any stage that lets a DC
    // offset, noise or denormal through breaks the exact zero check.
    switchWholeChainOn();
    params.output = 6.0f;

    for (const auto secondSet : { false, true })
    {
        SCOPED_TRACE (secondSet ? "second layer set" : "first layer set");

        if (secondSet)
            useSecondLayerSet();

        engine.prepare (48000.0, 512);
        std::vector<float> left ((size_t) 96000, 0.0f), right = left;
        render (engine, params, left.data(), right.data(), left.size());

        EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
        EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
    }
}

TEST_F (OutputChain, MonoBusReceivesTheMeanOfBothChannels)
{
    // A stereo layer on a mono input: the mono result is the mean of the stereo result.
    const auto input = drumsAndTone (24000);
    auto stereoL = input, stereoR = input, mono = input;

    // Each render starts from a fresh prepare, so the two runs differ only in whether the channel
    // pointers alias.
    render (engine, params, stereoL.data(), stereoR.data(), input.size());
    SoundEngine second;
    second.prepare (48000.0, 512);
    render (second, params, mono.data(), mono.data(), input.size());

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_FLOAT_EQ (mono[i], (stereoL[i] + stereoR[i]) * 0.5f) << "sample " << i;

    // Makes sure the stereo channels really differ, so the mean check above cannot pass just
    // because both channels were the same.
    EXPECT_GT (std::abs (stereoL[12000] - stereoR[12000]) + std::abs (stereoL[18000] - stereoR[18000]), 0.0f);
}

TEST_F (OutputChain, LimiterDelaysTheSignalByItsReportedLatency)
{
    struct Case { double rate; size_t latency; };
    const Case cases[] = { { 44100.0, 221 }, { 48000.0, 240 }, { 96000.0, 480 } };

    params.mix = 0.0f;
    params.limitOn = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // The latency is 5 ms rounded up, with a floor of 1: 44100 × 0.005 = 220.5 gives 221,
        // 48000 gives 240 and 96000 gives 480.
        ASSERT_EQ (c.latency, (size_t) std::max (1.0, std::ceil (c.rate * 0.005)));
        engine.prepare (c.rate, 512);

        constexpr size_t impulseAt = 1000;
        std::vector<float> left (4000, 0.0f);
        left[impulseAt] = 0.5f;
        auto right = left;
        render (engine, params, left.data(), right.data(), left.size(), 256);

        for (size_t i = 0; i < left.size(); ++i)
        {
            // With the mix at 0 and a 0.5 impulse that stays under the ceiling, the limiter should
            // only delay the signal: every sample is exactly zero except the one at the impulse
            // plus the latency.
            const auto expected = i == impulseAt + c.latency ? 0.5f : 0.0f;
            ASSERT_EQ (left[i], expected) << "sample " << i;
            ASSERT_EQ (right[i], expected) << "sample " << i;
        }
    }
}

TEST_F (OutputChain, LimiterKeepsLoudDrumsUnderTheCeiling)
{
    params.limitOn = true;
    params.output = 6.0f;
    params.limitRelease = 10.0f;

    for (const auto ceilingDb : { -0.1f, -1.0f, -6.0f, -12.0f })
    {
        SCOPED_TRACE (ceilingDb);
        engine.prepare (48000.0, 512);
        params.limitCeil = ceilingDb;
        auto left = makeDrums (48000.0, 3.0, 4.0f);
        auto right = makeDrums (48000.0, 3.0, 3.0f, DrumTails::ringing, 11);
        // The ceiling in linear terms, e.g. -6 dB gives 10^(-0.3) ≈ 0.501.
        const auto ceiling = std::pow (10.0f, ceilingDb / 20.0f);

        auto largestReduction = 0.0f;
        // engine.process is called directly here, so denormals are flushed for this loop.
        juce::ScopedNoDenormals noDenormals;

        for (size_t start = 0; start < left.size(); start += 300)
        {
            // Calls process in 300-sample stretches so the limiter's reduction reading can be
            // sampled after each one; the largest value is kept because each call sets the reading
            // anew.
            engine.process (left.data() + start, right.data() + start, 300, params);
            largestReduction = std::max (largestReduction, engine.limiterReductionMaxDb);
        }

        auto peak = 0.0f;

        for (size_t i = 0; i < left.size(); ++i)
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });

        // The peak may exceed the ceiling only by float rounding, and it must come within 1 % of
        // it, so a limiter that pulls the level down much too far also fails.
        EXPECT_LE (peak, ceiling * (1.0f + 1.0e-6f));
        EXPECT_GT (peak, ceiling * 0.99f);
        EXPECT_GT (largestReduction, 12.0f);
    }
}

TEST_F (OutputChain, CompressorFollowsItsStaticCurve)
{
    // A constant level settles the peak detector exactly. "compAmt" sets the threshold
    // (-0.3 dB per point) and a make-up of 0.12 dB per point.
    struct Case { float amount; float ratio; float inputDb; float outputDb; };
    // Worked case: amount 50 sets the threshold at -15 dB, so a 0 dB input is 15 dB over; at 4:1
    // that leaves 3.75 dB, so the level comes out at -11.25 dB, plus 6 dB of make-up, which gives
    // -5.25 dB.
    const Case cases[] = {
        { 0.0f, 4.0f, -6.0f, -6.0f },        // threshold 0 dB, no make-up
        { 0.0f, 4.0f, 6.0f, 1.5f },
        { 50.0f, 4.0f, -40.0f, -34.0f },     // threshold -15 dB, make-up +6 dB
        { 50.0f, 4.0f, -15.0f, -9.0f },
        { 50.0f, 4.0f, -9.0f, -7.5f },
        { 50.0f, 4.0f, 0.0f, -5.25f },
        { 100.0f, 20.0f, -30.0f, -18.0f },   // threshold -30 dB, make-up +12 dB
        { 100.0f, 20.0f, -10.0f, -17.0f },
        { 100.0f, 1.5f, -6.0f, -2.0f },
    };

    params.mix = 0.0f;
    params.compOn = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << ", ratio " << c.ratio << ", input " << c.inputDb << " dB");
        params.compAmt = c.amount;
        params.compRatio = c.ratio;

        EXPECT_NEAR (levelDb (settledOutput (std::pow (10.0f, c.inputDb / 20.0f))), c.outputDb, 0.01f);
        // The reading is the reduction before make-up: input minus output plus the make-up, e.g. 0
        // - (-5.25) + 6 = 11.25 dB, which equals 15 - 3.75.
        EXPECT_NEAR (engine.compReductionMaxDb, c.inputDb - c.outputDb + c.amount * 0.12f, 0.01f);
    }
}

TEST_F (OutputChain, ClipperIsLinearBelowItsKneeAndBendsTowardsItsCeiling)
{
    struct Case { float driveDb; float inputDb; float outputDb; };
    // Drive adds its dB before the curve, so 6 dB of drive on -20 dB gives -14 dB while still
    // below the knee.
    const Case cases[] = {
        { 0.0f, -20.0f, -20.0f },
        { 0.0f, -6.0f, -6.0f },
        { 0.0f, -3.0f, -3.004f },    // just above the knee at 0.665
        { 0.0f, 0.0f, -0.9112f },    // 1.0 comes out as 0.9004
        { 0.0f, 6.0f, -0.446f },
        { 6.0f, -20.0f, -14.0f },
        { 6.0f, -6.0f, -0.9112f },
        { 12.0f, 12.0f, -0.4455f },  // the ceiling 0.95
    };

    params.mix = 0.0f;
    params.clipOn = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "drive " << c.driveDb << " dB, input " << c.inputDb << " dB");
        params.clipDrive = c.driveDb;
        const auto input = std::pow (10.0f, c.inputDb / 20.0f);

        EXPECT_NEAR (levelDb (settledOutput (input)), c.outputDb, 0.001f);
        // Each case is run with both signs to show that the curve is symmetric and that a negative
        // input stays negative.
        EXPECT_NEAR (levelDb (settledOutput (-input)), c.outputDb, 0.001f);
        EXPECT_LT (settledOutput (-input), 0.0f);
    }
}

TEST_F (OutputChain, SaturationCurvesBlendedByTheirMix)
{
    struct Case { int mode; float driveDb; float mixPercent; float input; float output; };
    // Worked mix: at 50 % the output lies halfway between dry and wet, (0.5 + 0.60678) / 2 =
    // 0.55339; with Soft at any drive an input of 1.0 gives tanh(D)/tanh(D) = 1.
    const Case cases[] = {
        { 0, 0.0f, 100.0f, 0.5f, 0.60678f },     // Soft: tanh (D v) / tanh (D)
        { 0, 0.0f, 50.0f, 0.5f, 0.55339f },
        { 0, 12.0f, 100.0f, -0.5f, -0.96402f },
        { 0, 12.0f, 100.0f, 1.0f, 1.0f },
        { 1, 0.0f, 100.0f, 0.5f, 0.66667f },     // Tape
        { 1, 12.0f, 100.0f, -0.5f, -0.83281f },
        { 2, 0.0f, 100.0f, 0.5f, 0.5344f },      // Tube, asymmetric
        { 2, 0.0f, 100.0f, -0.5f, -0.64166f },
        { 2, 12.0f, 100.0f, 1.0f, 0.33818f },
        { 7, 0.0f, 100.0f, 0.5f, 0.60678f },     // unknown modes saturate softly
    };

    params.mix = 0.0f;
    params.satOn = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", drive " << c.driveDb << " dB, mix " << c.mixPercent << ", input " << c.input);
        params.satMode = c.mode;
        params.satDrive = c.driveDb;
        params.satMix = c.mixPercent;

        EXPECT_NEAR (settledOutput (c.input), c.output, 5.0e-4f);
    }
}

TEST_F (OutputChain, EmptyStretchClearsTheGainReadingsAndConsumesTheNoteOn)
{
    engine.compReductionMaxDb = 5.0f;
    engine.limiterReductionMaxDb = 7.0f;
    engine.newNote = true;
    float left = 0.0f, right = 0.0f;

    engine.process (&left, &right, 0, params);

    EXPECT_EQ (engine.compReductionMaxDb, 0.0f);
    EXPECT_EQ (engine.limiterReductionMaxDb, 0.0f);
    EXPECT_FALSE (engine.newNote);
}
