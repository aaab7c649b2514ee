#include "SharedPathHarness.h"

#include <gtest/gtest.h>

using namespace shared_path_test;

// The processor flags every note-on for the stretch that begins at it. On the layer path that
// stretch retriggers the layers; a note-on that arrives while the shared path runs is spent
// there and must not fire later, when the layer path takes over again.
TEST (SharedNoteOn, ANoteOnDuringTheSharedPathNeverFiresLater)
{
    struct Case { const char* name; bool sharedStretch; std::vector<int> expectedEvents; };
    const Case cases[] {
        { "note-on on the layer path", false, { 9600 } },
        { "note-on on the shared path", true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SoundEngine engine;
        engine.prepare (48000.0, 512);
        auto params = plainSharedParams();
        enableLayer (params, 0, 24);

        // A held tone: its onset triggers; then the gate stays open with nothing new to trigger on.
        const auto input = heldSquare (19200, 200.0, { { 100, 0.5f } });
        std::vector<int> events;
        juce::ScopedNoDenormals noDenormals;

        for (size_t j = 0; j < input.size(); ++j)
        {
            const auto noteOnStretch = j >= 9600 && j < 10080;
            params.layerMode = ! (noteOnStretch && c.sharedStretch);

            if (j == 9600)
                engine.newNote = true;

            auto left = input[j], right = input[j];
            engine.process (&left, &right, 1, params);

            if (j > 200 && engine.voices[0].ageSamples == 1)
                events.push_back ((int) j);
        }

        EXPECT_EQ (events, c.expectedEvents);
        EXPECT_FALSE (engine.newNote);
    }
}
