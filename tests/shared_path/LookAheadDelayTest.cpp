/*
 * Checks that with mix at 0 the shared path delays the input by the limiter's look-ahead, sample
 * for sample and with nothing else changed, whenever the limiter is on. delayOnlyParams gives the
 * settings; renderStretches renders consecutive stretches of one buffer in place on one engine,
 * switching path and limiter per stretch. expectDelayedCopy then compares the output with the
 * input shifted by a delay, with exact zeros before it. The tests cover three rates in mono and
 * stereo, a path change on every block, a return to the layer path after silence, and switching
 * the limiter on mid-stream.
 */
#include "SharedPathHarness.h"

#include <gtest/gtest.h>

using namespace shared_path_test;

namespace
{
/** Mix at 0 with the limiter on: the layer path then passes quiet input through its look-ahead
    unchanged, and the shared path must delay it by the same amount. */
EngineParams delayOnlyParams()
{
    auto p = plainSharedParams();
    p.mix = 0.0f;
    p.limitOn = true;
    p.limitCeil = -0.1f;
    enableLayer (p, 0, 4);
    enableLayer (p, 1, 33);
    return p;
}

/** Runs the stretches in turn, each on its own path and with its own limiter switch. */
struct Stretch
{
    // Number of samples in this stretch; each stretch starts where the one before it ended, so the
    // lengths must sum to no more than the signal's size.
    size_t length;
    bool layerMode;
    bool limitOn;
};

// The signal is taken by value and overwritten in place, so the caller's input stays intact for
// comparison; blocks of blockSize are used within each stretch.
std::vector<float> renderStretches (SoundEngine& engine, std::vector<float> signal, const std::vector<Stretch>& stretches,
                                    int blockSize = 480)
{
    // Only layerMode and limitOn change per stretch; mix stays at 0, so any difference from the
    // input can only come from the delay.
    auto params = delayOnlyParams();
    size_t start = 0;

    for (const auto& s : stretches)
    {
        params.layerMode = s.layerMode;
        params.limitOn = s.limitOn;
        // The same engine runs every stretch, so any delay-line contents carried from one stretch
        // into the next show up in the output.
        render (engine, params, signal.data() + start, signal.data() + start, s.length, blockSize);
        start += s.length;
    }

    return signal;
}

// Equality is exact, so any gain or filtering fails it. With delay 240, output[0..239] must be 0
// and output[240] must equal input[0]; to == 0 means up to the end of the output.
void expectDelayedCopy (const std::vector<float>& output, const std::vector<float>& input, size_t delay,
                        size_t from = 0, size_t to = 0)
{
    to = to == 0 ? output.size() : to;

    for (size_t i = from; i < to; ++i)
        ASSERT_EQ (output[i], i >= delay ? input[i - delay] : 0.0f) << "sample " << i;
}
} // namespace

TEST (SharedLookAhead, OutputIsDelayedByTheReportedLatencyWhileTheLimiterIsOn)
{
    struct Case { double rate; size_t latency; };
    // Each latency is 5 ms of samples: 44100 × 0.005 = 220.5 is expected as 221, 48000 gives 240
    // and 96000 gives 480.
    const Case cases[] { { 44100.0, 221 }, { 48000.0, 240 }, { 96000.0, 480 } };

    // Louder than the ceiling: the shared path delays but does not limit.
    const auto left = makeDrums (48000.0, 1.0, 1.5f, DrumTails::cut);
    // The right channel differs in level and seed, so any mixing between channels would break the
    // per-channel comparison.
    const auto right = makeDrums (48000.0, 1.0, 0.7f, DrumTails::cut, 11);
    auto params = delayOnlyParams();
    // A ceiling of -6 dB is about 0.5, below both peaks of 1.5 and 0.7, so any gain reduction at
    // all would show.
    params.limitCeil = -6.0f;

    for (const auto& c : cases)
    {
        for (const auto mono : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.rate << (mono ? " mono" : " stereo"));
            SoundEngine engine;
            engine.prepare (c.rate, 256);
            auto outL = left, outR = right;
            // In mono both channel pointers are outL, so the engine reads and writes a single
            // buffer.
            render (engine, params, outL.data(), mono ? outL.data() : outR.data(), left.size(), 256);

            expectDelayedCopy (outL, left, c.latency);

            if (! mono)
                expectDelayedCopy (outR, right, c.latency);
        }
    }
}

TEST (SharedLookAhead, ChangingPathKeepsOneContinuousDelay)
{
    const auto input = makeDrums (48000.0, 1.0, 0.8f, DrumTails::cut);

    for (const auto blockSize : { 100, 480, 1000 })
    {
        SCOPED_TRACE (blockSize);
        SoundEngine engine;
        engine.prepare (48000.0, blockSize);
        auto params = delayOnlyParams();
        auto output = input;
        juce::ScopedNoDenormals noDenormals;
        auto layerMode = true;

        // layerMode flips before every block, so the two paths take turns; the output must still
        // be the input delayed by one unbroken 240 samples.
        for (size_t start = 0; start < output.size(); start += (size_t) blockSize)
        {
            params.layerMode = layerMode;
            layerMode = ! layerMode;
            const auto count = (int) std::min ((size_t) blockSize, output.size() - start);
            engine.process (output.data() + start, output.data() + start, count, params);
        }

        expectDelayedCopy (output, input, 240);
    }
}

TEST (SharedLookAhead, LayerPathResumesWithoutStaleAudio)
{
    // Drums on the layer path, then silence on the shared path and back on the layer path:
    // once the delayed drums have left, nothing of them may come out again.
    auto input = makeDrums (48000.0, 0.1, 0.8f, DrumTails::cut);
    // The 0.1 s of drums fills the first 4800 samples; the rest is silence, making three
    // 4800-sample stretches of 100 ms each.
    input.resize (14400, 0.0f);

    for (const auto sharedLimitOn : { true, false })
    {
        SCOPED_TRACE (sharedLimitOn ? "limiter on throughout" : "limiter off on the shared path");
        SoundEngine engine;
        engine.prepare (48000.0, 480);
        const auto output = renderStretches (engine, input, { { 4800, true, true },
                                                              { 4800, false, sharedLimitOn },
                                                              { 4800, true, true } });

        // With the limiter on, the shared stretch's first 240 samples still carry the last 240
        // samples of drums delayed from the layer stretch.
        if (sharedLimitOn)
            expectDelayedCopy (output, input, 240, 4800, 5040);

        // The input is silent from 4800 on, so any nonzero sample here would be stale drums coming
        // out again; with the limiter off on the shared path the delay is dropped, so the check
        // starts at 4800.
        for (size_t i = sharedLimitOn ? 5040 : 4800; i < output.size(); ++i)
            ASSERT_EQ (output[i], 0.0f) << "sample " << i;
    }
}

TEST (SharedLookAhead, SwitchingTheLimiterOnStartsAnEmptyDelay)
{
    // 0.3 s at 48 kHz is 14400 samples, so the drums run through all three stretches.
    const auto input = makeDrums (48000.0, 0.3, 0.8f, DrumTails::cut);
    SoundEngine engine;
    engine.prepare (48000.0, 480);
    const auto output = renderStretches (engine, input, { { 4800, true, true },
                                                          { 4800, false, false },
                                                          { 4800, false, true } });

    // With the limiter off on the shared path there is no delay, so samples 4800 to 9599 equal the
    // input.
    expectDelayedCopy (output, input, 0, 4800, 9600);

    // Switching the limiter on at 9600 starts with an empty delay, so the first 240 samples of
    // that stretch are exact zeros and hold no old input.
    for (size_t i = 9600; i < 9840; ++i)
        ASSERT_EQ (output[i], 0.0f) << "sample " << i;

    // After that, output[9840] equals input[9600], so no input is lost across the switch.
    expectDelayedCopy (output, input, 240, 9840);
}
