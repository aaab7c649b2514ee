/*
 * Tests the engine's shared shaping path. Synthetic stereo drums are rendered block by block under
 * different EngineParams, and the outputs are compared bit for bit. The checks cover settings that
 * must leave the output unchanged, shaping that acts once on the sum of the layers, global width
 * setting the stereo spread, and the pitch-lock comb's delay matching the tracked period.
 */
#include "SharedPathHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace shared_path_test;

namespace
{
struct StereoInput
{
    std::vector<float> left, right;
};

StereoInput makeStereoDrums (double seconds)
{
    // Two different drum signals, so the left and right inputs differ.
    return { makeDrums (48000.0, seconds, 0.8f, DrumTails::cut), makeDrums (48000.0, seconds, 0.6f, DrumTails::cut, 11) };
}

// The signal is taken by value, processed in place and returned; beforeEachBlock lets a test read
// or change engine state before each block.
StereoInput renderWith (const EngineParams& params, StereoInput signal, int blockSize = 256,
                        const std::function<void (SoundEngine&)>& beforeEachBlock = {})
{
    SoundEngine engine;
    engine.prepare (48000.0, blockSize);
    juce::ScopedNoDenormals noDenormals;

    for (size_t start = 0; start < signal.left.size(); start += (size_t) blockSize)
    {
        if (beforeEachBlock)
            beforeEachBlock (engine);

        // The last block can be shorter: 1.5 s is 72000 samples, which gives 281 full blocks of
        // 256 and a final block of 64.
        const auto count = (int) std::min ((size_t) blockSize, signal.left.size() - start);
        engine.process (signal.left.data() + start, signal.right.data() + start, count, params);
    }

    return signal;
}

bool identical (const StereoInput& a, const StereoInput& b)
{
    // memcmp compares exact bit patterns, so any float difference at all counts; the right channel
    // is assumed to have the same size as the left.
    return a.left.size() == b.left.size()
        && std::memcmp (a.left.data(), b.left.data(), a.left.size() * sizeof (float)) == 0
        && std::memcmp (a.right.data(), b.right.data(), a.right.size() * sizeof (float)) == 0;
}

/** A loop, a one-shot with envelope and a parametric synth, through compressor and clipper. */
EngineParams busyParams()
{
    auto p = plainSharedParams();
    p.shadow = 70.0f;
    p.mix = 80.0f;
    p.gainMatch = true;
    p.compOn = true;
    p.compAmt = 60.0f;
    p.clipOn = true;
    enableLayer (p, 0, 3, 60.0f);
    // enableLayer returns the layer's parameters, so the envelope can be switched on in the same
    // statement.
    enableLayer (p, 1, 16, 80.0f).adsr = true;
    enableLayer (p, 2, 154, 70.0f);
    return p;
}

UserSample makeUserSample()
{
    UserSample s;
    s.sampleRate = 44100.0;
    // 0.7 s of a 300 Hz sine at 44.1 kHz, copied to both channels.
    s.channels[0] = makeSine (300.0, 0.7, 44100, 44100.0);
    s.channels[1] = s.channels[0];
    return s;
}
} // namespace

TEST (SharedShaping, LayerOnlySettingsUserSamplesSaturationAndMidiChangeNothing)
{
    // Static, so the address stored in each layer's userSample stays valid across every case.
    static const auto userSample = makeUserSample();

    struct Case
    {
        const char* name;
        std::function<void (EngineParams&)> change;
        bool midi;
    };

    const auto forEachLayer = [] (const std::function<void (LayerParams&)>& f)
    {
        return [f] (EngineParams& p) { for (auto& layer : p.layers) f (layer); };
    };

    const Case cases[] {
        { "each layer's own shaping", forEachLayer ([] (LayerParams& l) {
              l.tightness = 10.0f; l.pitchLock = 100.0f; l.snap = 100.0f; l.tone = 200.0f;
              l.distance = 100.0f; l.width = 0.0f; l.character = 2; }), false },
        { "each layer's equaliser", forEachLayer ([] (LayerParams& l) { l.low = -12.0f; l.mid = 12.0f; l.high = -12.0f; }), false },
        { "tuning other than the synth octave", forEachLayer ([] (LayerParams& l) {
              l.transpose = 12.0f; l.fine = -50.0f; l.track = ! l.track; l.root = 30; }), false },
        { "user samples", forEachLayer ([] (LayerParams& l) { l.user = true; l.userSample = &userSample; }), false },
        { "saturation", [] (EngineParams& p) { p.satOn = true; p.satMix = 100.0f; p.satDrive = 18.0f; p.satMode = 2; }, false },
        { "limiter ceiling and release", [] (EngineParams& p) { p.limitCeil = -12.0f; p.limitRelease = 10.0f; }, false },
        { "compressor ratio and timing", [] (EngineParams& p) { p.compRatio = 20.0f; p.compAttack = 50.0f; p.compRelease = 500.0f; }, false },
        { "ghost gate and pitch tracker settings", [] (EngineParams& p) {
              p.ghostGate = 100.0f; p.pitchMode = 2; p.pitchLow = 200.0f; p.pitchSens = 100.0f; }, false },
        { "MIDI notes", [] (EngineParams&) {}, true },
    };

    const auto input = makeStereoDrums (1.5);
    // The baseline is rendered once; every case must match it exactly.
    const auto baseline = renderWith (busyParams(), input);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto params = busyParams();
        c.change (params);
        // The −1 starting value cannot be confused with the expected 0, so the check shows
        // lastMidiHz was actually read.
        float seenMidiHz = 0.0f, seenLastMidiHz = -1.0f;

        const auto output = renderWith (params, input, 256, [&] (SoundEngine& e)
        {
            if (! c.midi)
                return;

            // These values are read before being overwritten, so after the first block midiHz
            // still holds the 880 set earlier and lastMidiHz must have stayed 0.
            seenMidiHz = e.midiHz;
            seenLastMidiHz = e.lastMidiHz;
            e.midiHz = 880.0f;
            e.newNote = true;
        });

        EXPECT_TRUE (identical (output, baseline));

        if (c.midi)
        {
            EXPECT_EQ (seenMidiHz, 880.0f);
            EXPECT_EQ (seenLastMidiHz, 0.0f);
        }
    }
}

TEST (SharedShaping, ShapingActsOnceOnTheSumOfTheLayers)
{
    // Two layers of the same sound at half level are one layer at full level, however
    // non-linear the shaping: it sees only their sum.
    struct Case { const char* name; int sound; bool adsr; };
    const Case cases[] { { "loop", 3, false }, { "synth with envelope", 29, true } };
    const auto input = makeStereoDrums (1.5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto whole = plainSharedParams();
        // Every global shaping control is set away from neutral, so any non-linearity applied per
        // layer would show up in the comparison.
        whole.pitchLock = 90.0f;
        whole.distance = 80.0f;
        whole.character = 2;
        whole.snap = 100.0f;
        whole.width = 180.0f;
        whole.tone = 500.0f;
        whole.tightness = 20.0f;
        auto halves = whole;

        enableLayer (whole, 0, c.sound, 100.0f).adsr = c.adsr;
        enableLayer (halves, 0, c.sound, 50.0f).adsr = c.adsr;
        // Layers 0 and 2 each at level 50 must sum to the single layer at level 100.
        enableLayer (halves, 2, c.sound, 50.0f).adsr = c.adsr;

        const auto wholeOutput = renderWith (whole, input);
        EXPECT_TRUE (identical (wholeOutput, renderWith (halves, input)));
        // Checks that these settings do change the output, so the equality above is not a trivial
        // match.
        EXPECT_FALSE (identical (wholeOutput, renderWith (plainSharedParams(), input)));
    }
}

TEST (SharedShaping, GlobalWidthSetsTheStereoSpreadOfTheShadow)
{
    auto params = plainSharedParams();
    params.delta = true;
    params.distance = 60.0f;
    enableLayer (params, 0, 3);
    enableLayer (params, 1, 16);
    const auto input = makeStereoDrums (1.0);

    for (const auto width : { 0.0f, 200.0f })
    {
        SCOPED_TRACE (width);
        params.width = width;
        const auto output = renderWith (params, input);
        auto largestDifference = 0.0f;

        for (size_t i = 0; i < output.left.size(); ++i)
            largestDifference = std::max (largestDifference, std::abs (output.left[i] - output.right[i]));

        // At width 0 the left and right outputs are exactly equal, even though the two inputs
        // differ.
        if (width == 0.0f)
            EXPECT_EQ (largestDifference, 0.0f);
        else
            EXPECT_GT (largestDifference, 0.01f);
    }
}

TEST (SharedShaping, PitchLockCombSitsOnTheTrackedPeriodInWholeSamples)
{
    struct Case { const char* name; double inputHz; float forcedTrackedHz; int expectedDelay; };
    // The delays are 48000 / Hz rounded down to whole samples: 218.18 becomes 218, and 160 is
    // exact. A forced 40 Hz gives 960, the period of 50 Hz, not 1200.
    const Case cases[] {
        { "220 Hz", 220.0, 0.0f, 218 },
        { "300 Hz", 300.0, 0.0f, 160 },
        { "below 50 Hz", 0.0, 40.0f, 960 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> input;

        if (c.inputHz > 0.0)
        {
            input = makeSine (c.inputHz, 0.5, 72000);
        }
        else
        {
            // Seeded noise has no pitch for the tracker to find, so the forced trackedHz sets the
            // comb.
            juce::Random random (3);
            input.resize (72000);

            for (auto& v : input)
                v = random.nextFloat() - 0.5f;
        }

        std::array<std::vector<float>, 2> outputs;

        for (const auto amount : { 0, 1 })
        {
            SoundEngine engine;
            engine.prepare (48000.0, 512);

            if (c.forcedTrackedHz > 0.0f)
                engine.trackedHz = c.forcedTrackedHz;

            auto params = plainSharedParams();
            params.delta = true;
            params.tightness = 5.0f;
            params.distance = 0.0f;
            // The two renders differ only in pitchLock, 0 or 100.
            params.pitchLock = (float) amount * 100.0f;
            enableLayer (params, 0, 0, 30.0f);

            auto left = input, right = input;
            render (engine, params, left.data(), right.data(), left.size());
            outputs[(size_t) amount] = std::move (left);
        }

        const auto autocorrelation = [] (const std::vector<float>& x, int lag)
        {
            // The correlation starts after the first 24000 samples (half a second) and covers the
            // next 24000.
            return correlation (x.data() + 24000, x.data() + 24000 + lag, 24000);
        };

        auto bestLag = 0;
        auto bestGain = -2.0;

        for (int lag = 17; lag <= 1100; ++lag)
        {
            // Subtracting the autocorrelation without the lock removes the input's own
            // periodicity, so the peak marks the comb's delay.
            const auto gain = autocorrelation (outputs[1], lag) - autocorrelation (outputs[0], lag);

            if (gain > bestGain)
            {
                bestGain = gain;
                bestLag = lag;
            }
        }

        EXPECT_EQ (bestLag, c.expectedDelay);
    }
}
