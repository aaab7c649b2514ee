#include "LayerPathHarness.h"

#include <gtest/gtest.h>

using namespace layer_path_test;

namespace
{
constexpr double rate = 48000.0;
constexpr int minSpacing = 2400;   // 50 ms at 48 kHz; triggers lie more than this apart

class TriggerTiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.prepare (rate, 512);
        params = plainLayerParams();
        enableLayer (params, 0, 40, &sample);
    }

    static std::vector<float> clicks (size_t length, std::initializer_list<std::pair<int, float>> list)
    {
        std::vector<float> x (length, 0.0f);

        for (const auto& [position, amplitude] : list)
            x[(size_t) position] = amplitude;

        return x;
    }

    UserSample sample = makeSineSample (300.0, 1.0);
    SoundEngine engine;
    EngineParams params;
};
} // namespace

TEST_F (TriggerTiming, ClickAfterSilenceStartsTheLayersOnItsOwnSample)
{
    // Each click is loud enough for the first 0.5 ms attack step of the envelope (4.1 % of
    // the click) to clear the threshold.
    struct Case { int position; float amplitude; float thresholdDb; };
    const Case cases[] = { { 1000, 0.5f, -44.0f }, { 7777, -1.0f, -44.0f }, { 20001, 0.05f, -60.0f }, { 30000, 0.9f, -30.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        engine.prepare (rate, 512);
        params.threshold = c.thresholdDb;

        const auto starts = findLayerStarts (engine, params, clicks (40000, { { c.position, c.amplitude } }));
        EXPECT_EQ (starts, std::vector<int> { c.position });
    }
}

TEST_F (TriggerTiming, ClickBelowTheThresholdStartsNothing)
{
    params.threshold = -20.0f;   // a click reaches about 4 % of its peak on its first sample
    EXPECT_TRUE (findLayerStarts (engine, params, clicks (20000, { { 1000, 0.05f } })).empty());
}

TEST_F (TriggerTiming, EventsNeverComeCloserThanTheMinimumSpacing)
{
    // Clicks every 5 ms with random levels: plenty of renewed rises, dips and re-attacks.
    juce::Random random (99);
    std::vector<float> input ((size_t) rate * 4, 0.0f);

    for (size_t i = 1000; i < input.size(); i += 240)
        input[i] = 0.02f + 0.98f * random.nextFloat() * random.nextFloat();

    const auto starts = findLayerStarts (engine, params, input);
    ASSERT_GT (starts.size(), 20u);

    auto closest = (int) input.size();

    for (size_t i = 1; i < starts.size(); ++i)
        closest = std::min (closest, starts[i] - starts[i - 1]);

    EXPECT_GT (closest, minSpacing);
    EXPECT_LE (closest, minSpacing + 240) << "the spacing, not the material, should limit the rate";
}

TEST_F (TriggerTiming, GhostGatePassesOrBlocksAQuieterSecondHit)
{
    // A loud hit, then 200 ms later a quieter one. The first hit after a reset always passes;
    // the second must reach the ghost level (-40 dB at 0 .. -3 dB at 100) of the decaying
    // reference within 8 ms, and is then accepted as soon as its envelope gets there.
    struct Case { float ghostGate; float second; bool passes; };
    const Case cases[] = {
        { 0.0f, 0.2f, true },      // gate off: everything passes on its detection sample
        { 0.5f, 0.2f, true },      // still off
        { 50.0f, 0.3f, true },     // -21.5 dB
        { 50.0f, 0.05f, false },   // -26 dB against -21.5 dB
        { 100.0f, 0.5f, false },   // -6 dB against -3.9 dB (reference decayed by 0.9 dB)
        { 100.0f, 0.9f, true },
    };

    constexpr int first = 4800;
    constexpr int second = first + 9600;
    constexpr int pendingWindow = 384;   // 8 ms

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "ghostGate " << c.ghostGate << ", second hit " << c.second);
        engine.prepare (rate, 512);
        params.ghostGate = c.ghostGate;

        const auto starts = findLayerStarts (engine, params, clicks (30000, { { first, 1.0f }, { second, c.second } }));
        ASSERT_FALSE (starts.empty());
        EXPECT_EQ (starts.front(), first);

        if (! c.passes)
        {
            EXPECT_EQ (starts.size(), 1u);
            continue;
        }

        ASSERT_EQ (starts.size(), 2u);
        EXPECT_GE (starts[1], second);
        EXPECT_LT (starts[1], second + pendingWindow);

        if (c.ghostGate <= 0.5f)
        {
            EXPECT_EQ (starts[1], second);
        }
    }
}

TEST_F (TriggerTiming, TailDuckGivesOneEventPerHitWhenItsEnvelopeFallsToAQuarter)
{
    // The detector holds a click's peak until the end of the next 12 ms window (576 samples
    // after a click on a window boundary), then its fast envelope falls with a 15 ms time
    // constant and crosses a quarter of the peak ln 4 x 720 = 998.1 samples later.
    constexpr int windowLength = 576;
    const auto fall = (int) std::ceil (std::log (4.0) * 0.015 * rate);
    const auto expectedOffset = windowLength - 1 + fall;
    ASSERT_GT (expectedOffset, 1440) << "no tail may come in the first 30 ms";

    params.trigger = 2;
    const int hits[] = { 8 * windowLength, 40 * windowLength, 80 * windowLength };
    const auto starts = findLayerStarts (engine, params, clicks (60000, { { hits[0], 1.0f }, { hits[1], 0.5f }, { hits[2], -0.8f } }));

    ASSERT_EQ (starts.size(), 3u);

    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (starts[i] - hits[i], expectedOffset) << "hit " << i;
}

TEST_F (TriggerTiming, TailDuckTakesTheHitsPeakAsItsLevel)
{
    params.trigger = 2;
    float levelAtEvent = 0.0f;
    findLayerStarts (engine, params, clicks (10000, { { 1152, 0.6f } }),
                     [&] (const SoundEngine& e) { levelAtEvent = e.hitLevel; });

    EXPECT_NEAR (levelAtEvent, 0.6f, 0.001f);
}

TEST_F (TriggerTiming, MidiNoteOnRetriggersASoundingInputOnTheStretchItStarts)
{
    // A steady tone opens the gate and triggers once; a note-on 250 ms later starts the layers
    // again on the first sample of its stretch. During silence a note-on starts nothing.
    constexpr int noteOnAt = 12000;

    for (const auto amplitude : { 0.3f, 0.0f })
    {
        for (const auto withNote : { true, false })
        {
            SCOPED_TRACE (testing::Message() << "amplitude " << amplitude << ", note " << withNote);
            engine.prepare (rate, 512);
            auto input = makeSine (200.0, amplitude, 20000);

            std::vector<float> head (input.begin(), input.begin() + noteOnAt);
            std::vector<float> tail (input.begin() + noteOnAt, input.end());
            const auto before = findLayerStarts (engine, params, head);
            EXPECT_TRUE (std::none_of (before.begin(), before.end(), [] (int s) { return s > noteOnAt - 2400; }));

            engine.newNote = withNote;
            engine.midiHz = 261.6f;
            auto left = tail[0], right = tail[0];
            engine.process (&left, &right, 1, params);
            const auto startedAtNote = engine.voices[0].ageSamples == 1;

            EXPECT_EQ (startedAtNote, withNote && amplitude > 0.0f);
            EXPECT_FALSE (engine.newNote);
        }
    }
}

TEST_F (TriggerTiming, CounterSinceTheLastTriggerSaturatesInsteadOfWrapping)
{
    // Some twelve hours at 48 kHz without a hit bring the counter to its limit; it must stay
    // there, or every later trigger would wait for it to count up from the negative end.
    engine.samplesSinceTrigger = std::numeric_limits<int32_t>::max() - 100;

    const auto starts = findLayerStarts (engine, params, clicks (4000, { { 1000, 0.5f } }));

    EXPECT_EQ (starts, std::vector<int> { 1000 });
}
