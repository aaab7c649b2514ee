/*
 * Checks the sample on which the shared path's detector starts the layers in each trigger mode,
 * and how it handles the pitch-change flag and the layer on, off and solo switches. Each
 * TriggerCase describes a 200 Hz square with amplitude steps. The parameterised test runs it
 * through findLayerStarts and compares the start samples, within a tolerance. At each start the
 * callback checks hitLevel and can raise pitchJumped, so a case can cause a pitch-change event of
 * its own.
 */
#include "SharedPathHarness.h"

#include <gtest/gtest.h>

using namespace shared_path_test;

namespace
{
struct TriggerCase
{
    const char* name;
    float thresholdDb;
    int trigger;
    std::vector<Segment> input;         // a 200 Hz square wave with these amplitude steps
    std::vector<int> expectedEvents;
    int tolerance;                      // samples
    bool raisePitchFlagAtFirstEvent;
};

/** Samples of a 15 ms release until the fast envelope falls below a quarter of where it began. */
int quarterDecaySamples()
{
    // The one-pole release falls by a factor of e^(-1/720) per sample: ln 0.25 × -720 = 998.1,
    // which is rounded up to 999.
    return (int) std::ceil (std::log (0.25) / (-1.0 / (0.015 * 48000.0)));
}

// Expected samples are offsets at 48 kHz: 1441 is 30 ms (1440) plus one, 2401 is 50 ms plus one,
// and the long hit ends at 7200 and fires at 7200 + 999 - 1 = 8198, within ±1.
const TriggerCase triggerCases[] {
    { "the gate opening triggers on the onset's own sample",
      -44.0f, 0, { { 4800, 0.5f } }, { 4800 }, 0, false },
    { "a steep rise on a held tone triggers on its first sample",
      -80.0f, 0, { { 4800, 0.02f }, { 9600, 1.0f } }, { 4800, 9600 }, 0, false },
    { "a re-attack after a dip triggers even far below the earlier peak",
      -44.0f, 0, { { 4800, 1.0f }, { 5760, 0.015f }, { 11520, 0.6f } }, { 4800, 11520 }, 0, false },
    { "Tail Duck fires no sooner than 30 ms after a short hit",
      -44.0f, 2, { { 4800, 0.5f }, { 4896, 0.0f } }, { 4800 + 1441 }, 0, false },
    { "Tail Duck fires when a long hit has fallen to a quarter",
      -44.0f, 2, { { 4800, 0.5f }, { 7200, 0.0f } }, { 7200 + quarterDecaySamples() - 1 }, 1, false },
    { "a pitch change with the gate open triggers once 50 ms have passed",
      -44.0f, 0, { { 4800, 0.5f } }, { 4800, 4800 + 2401 }, 0, true },
};

// gtest calls this to print a parameter, so failures show the case's name.
void PrintTo (const TriggerCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedTrigger : public ::testing::TestWithParam<TriggerCase> {};
} // namespace

TEST_P (SharedTrigger, LayersStartOnTheDetectedSample)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);
    SoundEngine engine;
    engine.prepare (48000.0, 512);

    auto params = plainSharedParams();
    params.threshold = c.thresholdDb;
    params.trigger = c.trigger;
    enableLayer (params, 0, 24);

    const auto input = heldSquare (28800, 200.0, c.input);
    auto first = true;

    const auto events = findLayerStarts (engine, params, input, [&] (SoundEngine& e)
    {
        // A tail event takes the level of the hit's peak, a hit event the fast envelope's.
        EXPECT_EQ (e.hitLevel, c.trigger == 2 ? e.tailPeak : e.fastEnvelope);

        // Only the case that asks for it raises the flag, at the first event; at every other event
        // the flag must already be clear.
        if (first && c.raisePitchFlagAtFirstEvent)
            e.pitchJumped = true;
        else
            EXPECT_FALSE (e.pitchJumped);

        first = false;
    });

    ASSERT_EQ (events.size(), c.expectedEvents.size()) << ::testing::PrintToString (events);

    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_NEAR (events[i], c.expectedEvents[i], c.tolerance) << "event " << i;
}

// Names the instances case0 to case5 in array order.
INSTANTIATE_TEST_SUITE_P (Cases, SharedTrigger, ::testing::ValuesIn (triggerCases),
                          [] (const auto& testInfo) { return "case" + std::to_string (testInfo.index); });

TEST (SharedTriggerFlags, APitchChangeWaitsThroughSilenceForTheNextTrigger)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto params = plainSharedParams();
    enableLayer (params, 0, 24);

    // Set before any input; 24000 silent samples (0.5 s) must neither fire an event nor clear it,
    // and must leave the gate closed.
    engine.pitchJumped = true;
    const auto events = findLayerStarts (engine, params, std::vector<float> (24000, 0.0f));

    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (engine.pitchJumped);
    EXPECT_FALSE (engine.gateOpen);
}

TEST (SharedTriggerFlags, EventsStartOnlyActiveLayersAndSoloWins)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto params = plainSharedParams();
    params.layers[0].adsr = true;
    params.layers[1].adsr = true;
    params.layers[2].adsr = true;
    enableLayer (params, 0, 24);
    // Layer 1 is soloed, and layer 2 is switched off again after being enabled.
    enableLayer (params, 1, 25).solo = true;
    enableLayer (params, 2, 26).on = false;

    std::vector<float> input = heldSquare (9600, 200.0, { { 4800, 0.5f } });
    render (engine, params, input.data(), input.data(), input.size());

    // Only the soloed layer is expected to leave envelope state 0 after the onset.
    EXPECT_EQ (engine.voices[0].envState, 0);
    EXPECT_NE (engine.voices[1].envState, 0);
    EXPECT_EQ (engine.voices[2].envState, 0);
}
