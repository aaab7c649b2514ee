/*
 * Checks that the shared path leaves every piece of layer-path state untouched, and that its first
 * block after prepare starts each parameter ramp at its target. LayerPathState copies engine-wide
 * and per-voice fields into three vectors, so a snapshot taken before and after a shared-path run
 * compares with one equality per vector. The first test runs a loud layer path, switches to the
 * shared path, compares the snapshots and then switches back. The second test checks ramp values
 * after one sample and again after a later 30 ms glide.
 */
#include "SharedPathHarness.h"

#include <gtest/gtest.h>

using namespace shared_path_test;

namespace
{
/** What only the layer path uses; the shared path must leave all of it as it was. */
struct LayerPathState
{
    std::vector<float> values;
    std::vector<double> positions;
    std::vector<int32_t> counters;

    // The order of fields is fixed because the snapshots are compared element by element;
    // values[0] is limiterReductionMaxDb, which the first test reads back at the end.
    static LayerPathState of (const SoundEngine& e)
    {
        LayerPathState s;
        s.values = { e.limiterReductionMaxDb, e.limiterGain, e.saturationMix, e.saturationDrive, e.onsetEnvelope,
                     e.rearmEnvelope, e.meanSquare, e.ghostReference, e.peakWindowHeld, e.rmsWindowHeld,
                     e.midiHz, e.lastMidiHz };
        // rearmed is cast to int32_t so that it fits in the counters vector next to the
        // countdowns.
        s.counters = { e.peakWindowCountdown, e.rmsWindowCountdown, e.referenceCountdown, (int32_t) e.rearmed };

        for (const auto& v : e.voices)
        {
            s.values.insert (s.values.end(), { v.envFollower, v.toneStateL, v.toneStateR, v.band220L, v.lowGain,
                                               v.playbackHz, v.distanceAmount, v.widthAmount, v.pitchLockAmount,
                                               v.combDelay, v.lastOutL, v.fadeIn, v.snapTransient });
            s.counters.insert (s.counters.end(), { v.combWrite, v.distanceWrite, v.lastSound, v.burstCountdown });
            // Loop positions stay double in their own vector, so the comparison sees them at full
            // precision.
            s.positions.push_back (v.loopPosition);
        }

        return s;
    }
};

// A +12 dB output into a -6 dB ceiling, with saturation, compressor and ghost gate on, leaves
// nonzero values in most of the snapshot fields.
EngineParams loudLayerPathParams()
{
    auto p = plainSharedParams();
    p.layerMode = true;
    p.output = 12.0f;
    p.satOn = true;
    p.limitOn = true;
    p.limitCeil = -6.0f;
    p.compOn = true;
    p.ghostGate = 50.0f;
    enableLayer (p, 0, 3);
    enableLayer (p, 1, 31);
    enableLayer (p, 2, 16);
    return p;
}
} // namespace

TEST (SharedPathSwitch, LayerPathStateStaysFrozenWhileTheSharedPathRuns)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    // A nonzero midiHz makes the snapshot include a value that has something to lose.
    engine.midiHz = 440.0f;
    auto params = loudLayerPathParams();

    auto drums = makeDrums (48000.0, 1.0, 0.9f, DrumTails::cut);
    auto right = drums;
    render (engine, params, drums.data(), right.data(), drums.size());

    const auto before = LayerPathState::of (engine);
    // Ensures the limiter really reduced gain, so a frozen reading means something.
    ASSERT_GT (engine.limiterReductionMaxDb, 1.0f);

    params.layerMode = false;
    // Seed 3 gives different drums, so the shared path processes fresh material.
    drums = makeDrums (48000.0, 1.0, 0.9f, DrumTails::cut, 3);
    right = drums;
    render (engine, params, drums.data(), right.data(), drums.size());

    const auto after = LayerPathState::of (engine);
    EXPECT_EQ (after.values, before.values);
    EXPECT_EQ (after.positions, before.positions);
    EXPECT_EQ (after.counters, before.counters);
    // The compressor still reports on the shared path, even though its readings are not part of
    // the snapshot.
    EXPECT_GT (engine.compReductionMaxDb, 0.0f);

    // Back on the layer path the limiter reports again.
    params.layerMode = true;
    std::vector<float> quiet (512, 0.0f);
    engine.process (quiet.data(), quiet.data(), (int) quiet.size(), params);
    // A single silent block on the layer path is enough to move the limiter reading away from the
    // frozen value.
    EXPECT_NE (engine.limiterReductionMaxDb, before.values[0]);
}

TEST (SharedPathSwitch, FirstStretchAfterPrepareStartsEveryRampAtItsTarget)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto params = plainSharedParams();
    params.shadow = 40.0f;
    params.mix = 70.0f;
    params.width = 150.0f;
    params.distance = 95.0f;
    params.character = 2;
    params.pitchLock = 30.0f;
    params.output = -6.0f;
    enableLayer (params, 1, 3, 80.0f);

    float sample = 0.0f;
    // A single sample is processed; every ramp must already sit at its target and not be
    // smoothing.
    engine.process (&sample, &sample, 1, params);

    struct Expected { const char* name; const LinearRamp& ramp; float target; };
    const Expected expected[] {
        { "shadow", engine.shadowRamp, 0.4f * 1.8f },
        { "mix", engine.mixRamp, 0.7f },
        { "width", engine.widthRamp, 1.5f },
        { "distance (Haze adds 0.15, clamped)", engine.distanceRamp, 1.0f },
        { "pitch lock", engine.pitchLockRamp, 0.3f },
        { "output", engine.outputRamp, std::pow (10.0f, -6.0f / 20.0f) },
        { "level of an inactive layer", engine.levelRamps[0], 0.0f },
        { "level of an active layer", engine.levelRamps[1], 0.8f },
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        EXPECT_FALSE (e.ramp.isSmoothing());
        EXPECT_NEAR (e.ramp.getCurrentValue(), e.target, 1.0e-6f);
    }

    // Later changes glide over 30 ms.
    params.width = 50.0f;
    // 1439 samples plus the single sample below make 1440, which is 30 ms at 48 kHz; after the
    // first 1439 the glide is still running, and after the 1440th it has ended at 0.5.
    std::vector<float> block (1439, 0.0f);
    engine.process (block.data(), block.data(), (int) block.size(), params);
    EXPECT_TRUE (engine.widthRamp.isSmoothing());
    engine.process (&sample, &sample, 1, params);
    EXPECT_FALSE (engine.widthRamp.isSmoothing());
    EXPECT_NEAR (engine.widthRamp.getCurrentValue(), 0.5f, 1.0e-6f);
}
