#include "LayerPathHarness.h"

#include <gtest/gtest.h>

using namespace layer_path_test;

namespace
{
constexpr double rate = 48000.0;
}

TEST (LayerWidth, WidthZeroGivesIdenticalChannels)
{
    // Stereo input, a stereo user sample, the plucked string and a one-shot with its delayed
    // right channel, all through their cross-fed distance delays: at width 0 every layer
    // carries the mean of its channels. The width settles with a 25 ms time constant (and
    // reaches 0 with denormals flushed), so the comparison starts after 3 s.
    const auto sample = makeSineSample (200.0, 5.0);
    auto params = plainLayerParams();
    params.delta = true;
    enableLayer (params, 0, 5, &sample).distance = 60.0f;
    enableLayer (params, 1, 31).distance = 100.0f;
    enableLayer (params, 2, 96).distance = 30.0f;

    for (const auto width : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (width);
        params.layers[0].width = width;
        params.layers[1].width = width;
        params.layers[2].width = width;

        SoundEngine engine;
        engine.prepare (rate, 512);
        auto left = makeDrums (rate, 5.0, 0.8f);
        auto right = makeDrums (rate, 5.0, 0.5f, DrumTails::ringing, 3);
        render (engine, params, left.data(), right.data(), left.size());

        auto largestDifference = 0.0f;
        auto peak = 0.0f;

        for (size_t i = (size_t) (3 * rate); i < left.size(); ++i)
        {
            largestDifference = std::max (largestDifference, std::abs (left[i] - right[i]));
            peak = std::max (peak, std::abs (left[i]));
        }

        EXPECT_GT (peak, 0.01f);

        if (width == 0.0f)
        {
            EXPECT_EQ (largestDifference, 0.0f);
        }
        else
        {
            EXPECT_GT (largestDifference, 0.01f);
        }
    }
}

TEST (LayerVariations, ConsecutiveHitsNeverRepeatAVariation)
{
    auto params = plainLayerParams();
    enableLayer (params, 0, 117);   // "Dry Kick"

    SoundEngine engine;
    engine.prepare (rate, 512);
    std::vector<float> input ((size_t) (rate * 6), 0.0f);

    for (size_t i = 500; i < input.size(); i += 4800)
        input[i] = 0.8f;

    std::vector<int> variations;
    std::vector<int> playheads;
    const auto starts = findLayerStarts (engine, params, input, [&] (const SoundEngine& e)
    {
        const auto& voice = e.voices[0];
        const auto started = (voice.nextPlayhead + 2) % 3;
        variations.push_back (voice.lastVariation);
        playheads.push_back (started);
        EXPECT_EQ (voice.playheads[(size_t) started].variation, voice.lastVariation);
    });

    ASSERT_EQ (starts.size(), 60u);
    int counts[4] = {};

    for (size_t i = 0; i < variations.size(); ++i)
    {
        ++counts[variations[i]];
        EXPECT_EQ (playheads[i], (int) i % 3) << "hit " << i;

        if (i > 0)
        {
            EXPECT_NE (variations[i], variations[i - 1]) << "hit " << i;
        }
    }

    for (const auto count : counts)
        EXPECT_GT (count, 5);
}

TEST (LayerSources, BankOneShotPlaysItsRightChannel14BankSamplesLater)
{
    // The bank stores one-shots in mono at 48 kHz; the right channel replays it 14 samples
    // later, which at 96 kHz is 28 output samples.
    struct Case { double rate; int lag; };
    const Case cases[] = { { 48000.0, 14 }, { 96000.0, 28 } };

    auto params = plainLayerParams();
    params.delta = true;
    enableLayer (params, 0, 96).width = 100.0f;   // "Glass Chip"

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        SoundEngine engine;
        engine.prepare (c.rate, 512);
        std::vector<float> left ((size_t) c.rate, 0.0f);
        constexpr size_t clickAt = 1000;
        left[clickAt] = 0.9f;
        auto right = left;
        render (engine, params, left.data(), right.data(), left.size());

        for (size_t i = clickAt; i < clickAt + (size_t) c.lag; ++i)
            ASSERT_EQ (right[i], 0.0f) << "sample " << i;

        auto bestLag = -1;
        auto best = 0.0;

        for (int lag = 0; lag <= 60; ++lag)
        {
            double sum = 0.0;

            for (size_t i = clickAt; i < clickAt + 4000; ++i)
                sum += (double) left[i] * right[i + (size_t) lag];

            if (sum > best)
            {
                best = sum;
                bestLag = lag;
            }
        }

        EXPECT_EQ (bestLag, c.lag);
    }
}

TEST (LayerSources, ANewOneShotAtTheOldOnesAddressRestartsTheVoice)
{
    // A one-shot freed after a replacement can hand its memory to the next import; the voice
    // must not take the new one for the old one and keep its playheads.
    auto sample = makeSineSample (200.0, 1.0);
    auto params = plainLayerParams();
    enableLayer (params, 0, 5, &sample).userSampleGeneration = 1;

    SoundEngine engine;
    engine.prepare (rate, 512);
    std::vector<float> left (512), right (512);
    const auto renderBlock = [&]
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        render (engine, params, left.data(), right.data(), left.size());
    };

    renderBlock();
    renderBlock();
    const auto& voice = engine.voices[0];
    EXPECT_EQ (voice.ageSamples, 1024) << "the same one-shot plays on";

    params.layers[0].userSampleGeneration = 2;
    renderBlock();
    EXPECT_EQ (voice.ageSamples, 512);
    EXPECT_EQ (voice.lastUserSampleGeneration, 2u);
}
