#include "SharedPathHarness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace shared_path_test;

namespace
{
constexpr auto largestCount = std::numeric_limits<int32_t>::max();
}

// Some twelve hours without a hit must not make the last trigger look recent: a wrapped count
// would block every later trigger.
TEST (SharedCounters, TimeSinceTheLastTriggerStopsAtItsLargestValue)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto params = plainSharedParams();
    enableLayer (params, 0, 24);

    engine.samplesSinceTrigger = largestCount - 100;
    std::vector<float> silence (4800, 0.0f);
    render (engine, params, silence.data(), silence.data(), silence.size());
    EXPECT_EQ (engine.samplesSinceTrigger, largestCount);

    const auto events = findLayerStarts (engine, params, heldSquare (4800, 200.0, { { 100, 0.5f } }));
    EXPECT_EQ (events, std::vector<int> { 100 });
}

// A wrapped age would run a synth voice's decay backwards into infinity.
TEST (SharedCounters, SynthVoiceAgeStopsAtItsLargestValue)
{
    constexpr int sinePluck = 152;
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto params = plainSharedParams();
    enableLayer (params, 0, sinePluck);

    engine.voices[0].ageSamples = largestCount - 100;
    std::vector<float> left (4800, 0.0f), right = left;
    render (engine, params, left.data(), right.data(), left.size());

    EXPECT_EQ (engine.voices[0].ageSamples, largestCount);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
}
