/*
 * Checks that prepare sizes and zeroes every delay line, ring and look-ahead buffer for the
 * requested rate, even after an earlier preparation at 192 kHz left them larger and filled. It
 * also checks the rate-derived values: the stored rate, the bank ratio, pitch decimation and the
 * step count of every ramp. A non-positive rate falls back to 48 kHz. Construction tests cover
 * defaults before any preparation and the texture bank that all engines share. A last test checks
 * that prepare snaps running ramps to their targets and puts the shadow ramp at -1.
 */
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// One row of the rate table: the rate passed to prepare, the rate the engine must settle on, and
// the decimation, look-ahead length and ramp step count it must derive from it.
struct PrepareCase
{
    double requestedRate;
    double rate;
    int pitchDecimation;
    int lookAheadLength;
    int rampSteps;
};

// Lists the nine ramps that prepare must set to the new rate's step count and stop.
std::vector<LinearRamp*> everyRamp (SoundEngine& engine)
{
    return { &engine.shadowRamp, &engine.mixRamp, &engine.outputRamp, &engine.widthRamp,
             &engine.distanceRamp, &engine.pitchLockRamp,
             &engine.levelRamps[0], &engine.levelRamps[1], &engine.levelRamps[2] };
}

/** Every buffer of the engine with the length prepare must give it. */
std::vector<std::pair<std::vector<float>*, size_t>> everyBuffer (SoundEngine& engine, size_t lookAheadLength)
{
    // Fixed lengths do not depend on the rate; only the two look-ahead lines take the caller's
    // length.
    std::vector<std::pair<std::vector<float>*, size_t>> buffers {
        { &engine.sharedCombLines[0], 8192 }, { &engine.sharedCombLines[1], 8192 },
        { &engine.sharedDistanceLines[0], 16384 }, { &engine.sharedDistanceLines[1], 16384 },
        { &engine.classicRing, 512 }, { &engine.yinRing, 1024 }, { &engine.yinDifference, 520 },
        { &engine.lookAheadLines[0], lookAheadLength }, { &engine.lookAheadLines[1], lookAheadLength },
    };

    for (auto& voice : engine.voices)
    {
        buffers.push_back ({ &voice.stringRing, 8192 });

        for (auto& line : voice.combLines)
            buffers.push_back ({ &line, 8192 });

        for (auto& line : voice.distanceLines)
            buffers.push_back ({ &line, 16384 });
    }

    return buffers;
}

bool allZero (const std::vector<float>& values)
{
    return std::all_of (values.begin(), values.end(), [] (float x) { return x == 0.0f; });
}
} // namespace

class EnginePrepare : public testing::TestWithParam<PrepareCase> {};

TEST_P (EnginePrepare, SizesEveryBufferForTheRate)
{
    const auto c = GetParam();
    SoundEngine engine;

    // A first preparation at a high rate leaves larger capacities and content behind.
    engine.prepare (192000.0, 512);

    // Only the pointers matter here; the 960 length is ignored while filling with 0.5, so each
    // buffer holds stale non-zero content for the second prepare to clear.
    for (auto& [buffer, length] : everyBuffer (engine, 960))
        std::fill (buffer->begin(), buffer->end(), 0.5f);

    // The second preparation is at a lower rate (or the same one), so buffers must shrink or keep
    // their size and still come back all zero.
    engine.prepare (c.requestedRate, 256);

    EXPECT_EQ (engine.sampleRate, c.rate);
    // For example 48000 / 96000 = 0.5 at 96 kHz.
    EXPECT_DOUBLE_EQ (engine.bankRateRatio, 48000.0 / c.rate);
    EXPECT_EQ (engine.pitchDecimation, c.pitchDecimation);

    for (auto& [buffer, length] : everyBuffer (engine, (size_t) c.lookAheadLength))
    {
        EXPECT_EQ (buffer->size(), length);
        EXPECT_TRUE (allZero (*buffer));
    }

    for (auto* ramp : everyRamp (engine))
    {
        // Every ramp gets the same count, e.g. 1440 steps at 48 kHz, which is 30 ms.
        EXPECT_EQ (ramp->getStepsToTarget(), c.rampSteps);
        EXPECT_FALSE (ramp->isSmoothing());
    }
}

// Look-ahead lengths are 5 ms of the rate (44100 × 0.005 = 220.5 is expected as 221, and 100 ×
// 0.005 = 0.5 as 1), ramp steps are 30 ms. The 0 and -44100 rows must fall back to 48 kHz values.
INSTANTIATE_TEST_SUITE_P (Rates, EnginePrepare, testing::Values (
    PrepareCase { 48000.0, 48000.0, 4, 240, 1440 },
    PrepareCase { 44100.0, 44100.0, 4, 221, 1323 },
    PrepareCase { 96000.0, 96000.0, 8, 480, 2880 },
    PrepareCase { 192000.0, 192000.0, 16, 960, 5760 },
    PrepareCase { 0.0, 48000.0, 4, 240, 1440 },
    PrepareCase { -44100.0, 48000.0, 4, 240, 1440 },
    PrepareCase { 100.0, 100.0, 1, 1, 3 }));

// A fresh engine already holds its bank pointer and a generator seeded with 1520, but has no
// buffers until prepare.
TEST (EngineConstruction, StartsUnpreparedWithItsOwnGenerator)
{
    SoundEngine engine;
    EXPECT_NE (engine.textureBank, nullptr);
    EXPECT_EQ (engine.random.getSeed(), 1520);
    EXPECT_EQ (engine.sampleRate, 48000.0);
    EXPECT_EQ (engine.pitchDecimation, 4);
    EXPECT_TRUE (engine.classicRing.empty());
    EXPECT_TRUE (engine.lookAheadLines[0].empty());
    EXPECT_TRUE (engine.voices[0].stringRing.empty());
}

TEST (EngineConstruction, EveryEngineSharesOneBank)
{
    SoundEngine first, second;
    EXPECT_EQ (first.textureBank, second.textureBank);
}

// The mix and output targets set before the second prepare become their current values at once.
// The shadow ramp is set to -1 for both its current value and its target.
TEST (EnginePrepareRamps, StartAtTheirTargetsWithTheShadowMarkedForAJump)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    engine.mixRamp.setTargetValue (0.5f);
    engine.outputRamp.setTargetValue (2.0f);

    engine.prepare (48000.0, 512);

    EXPECT_FALSE (engine.mixRamp.isSmoothing());
    EXPECT_EQ (engine.mixRamp.getCurrentValue(), 0.5f);
    EXPECT_EQ (engine.outputRamp.getCurrentValue(), 2.0f);
    EXPECT_EQ (engine.shadowRamp.getCurrentValue(), -1.0f);
    EXPECT_EQ (engine.shadowRamp.getTargetValue(), -1.0f);
}
