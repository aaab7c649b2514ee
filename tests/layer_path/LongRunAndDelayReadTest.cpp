#include "LayerPathHarness.h"
#include "LayerPathMath.h"

#include <gtest/gtest.h>

#include <limits>

using namespace layer_path_test;

namespace
{
constexpr auto largestCount = std::numeric_limits<int32_t>::max();

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

/** Puts a NaN in the memory just past the end of a delay line, so that a read one past the
    end shows up in the output. The line keeps its length. */
void poisonPastTheEnd (std::vector<float>& line)
{
    const auto length = line.size();
    line.reserve (length + 1);
    line.push_back (std::numeric_limits<float>::quiet_NaN());
    line.pop_back();
}
} // namespace

TEST (LongRun, VoiceAgeSaturatesInsteadOfWrapping)
{
    // A synth voice that has not been started for some twelve hours: its age must stay at
    // its limit, or the decay of a plucked synth sound turns into an endless rise.
    auto params = plainLayerParams();
    enableLayer (params, 0, 152);   // "Sine Pluck", a decaying synth sound

    SoundEngine engine;
    engine.prepare (48000.0, 512);
    engine.voices[0].lastSound = 152;
    engine.voices[0].ageSamples = largestCount - 100;
    engine.samplesSinceTrigger = 0;   // a trigger 0 ms ago: none can come in the next 50 ms

    auto left = makeSine (220.0, 0.5, 2000);
    auto right = left;
    render (engine, params, left.data(), right.data(), left.size(), 100);

    EXPECT_EQ (engine.voices[0].ageSamples, largestCount);
    EXPECT_TRUE (allFinite (left));
    EXPECT_TRUE (allFinite (right));
}

TEST (DelayLineRead, PositionAHairBelowZeroReadsTheFirstValue)
{
    std::vector<float> line { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, std::numeric_limits<float>::quiet_NaN() };

    // -1e-7 + 8 rounds to exactly 8 in single precision.
    EXPECT_EQ (LayerPathMath::readDelayLine (line.data(), 7, -1.0e-7f), 1.0f);
    EXPECT_FLOAT_EQ (LayerPathMath::readDelayLine (line.data(), 7, -0.5f), 4.5f);
    EXPECT_FLOAT_EQ (LayerPathMath::readDelayLine (line.data(), 7, 6.25f), 7.25f);
}

TEST (DelayLineRead, DistanceTurnedDownToZeroStaysInsideItsLines)
{
    // As the distance glides down to 0 its delays approach 15 and 53 samples from above;
    // the read positions then fall a hair below zero on passing the start of the lines.
    auto params = plainLayerParams();
    enableLayer (params, 0, 31).distance = 0.0f;

    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto& voice = engine.voices[0];
    voice.distanceAmount = 0.35f;

    for (auto& line : voice.distanceLines)
        poisonPastTheEnd (line);

    std::vector<float> left ((size_t) 36000, 0.0f), right = left;
    render (engine, params, left.data(), right.data(), left.size());

    EXPECT_LT (voice.distanceAmount, 1.0e-8f);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
}

TEST (DelayLineRead, PitchLockCombStallingAHairAboveAWholeDelayStaysInsideItsLines)
{
    // A note of 199.9922 Hz aims the comb at 240.0094 samples. Its single-precision glide
    // stalls once the steps round away, here at 240.0002, so the read position falls a hair
    // below zero each time the write position passes 240.
    const auto sample = makeSineSample (200.0, 1.0);
    auto params = plainLayerParams();
    enableLayer (params, 0, 40, &sample).pitchLock = 100.0f;

    SoundEngine engine;
    engine.prepare (48000.0, 512);
    engine.midiHz = 199.9922f;
    auto& voice = engine.voices[0];

    for (auto& line : voice.combLines)
        poisonPastTheEnd (line);

    std::vector<float> left ((size_t) 30000, 0.0f), right = left;
    render (engine, params, left.data(), right.data(), left.size());

    EXPECT_GT (voice.combDelay, 240.0f);
    EXPECT_LT (voice.combDelay, 240.0003f);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
}
