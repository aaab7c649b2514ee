/*
 * Runs each attached toggle, by id, through every way its parameter can change without a user's
 * click (host, another thread, A/B switch, undo and redo, restored state). Each time, the button
 * must match the parameter and an older project must stay out of layer mode. Only a click may
 * convert, and layer on and solo toggles never do. A last test checks that just opening, paging
 * and closing the window leaves an older project and its undo history untouched.
 */
#include "EditorFixture.h"

#include <thread>

// The toggles show their parameters; only a user's click changes the sound. A change that comes
// from the host, an A/B switch, UNDO or a restored state must never switch an older project to
// independent layer processing.

namespace
{
const char* const attachedToggles[] { "gainMatch", "delta", "compOn", "clipOn", "satOn", "limitOn",
                                      "l1track", "l1user", "l1adsr", "l1on", "l2on", "l3on",
                                      "l1solo", "l2solo", "l3solo" };
} // namespace

class ToggleSourcesTest : public EditorFixture,
                          public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // The older project and layer 0's one-shot are set before the window opens, so the window
        // starts from that state.
        makeOlderProject();
        giveOneShot (0);
        openEditor();
        startCleanHistory();
    }

    juce::String id() const          { return GetParam(); }
    // Returns the opposite of the current value, taking above 0.5 as on.
    float flipped()                  { return plain (id()) > 0.5f ? 0.0f : 1.0f; }

    void expectShown (float value)
    {
        EXPECT_FLOAT_EQ (plain (id()), value);
        EXPECT_EQ (button (id()).getToggleState(), value > 0.5f);
        // Whatever the change, it must not switch the older project to layer mode.
        EXPECT_FALSE (layerMode());
    }

    juce::MemoryBlock savedState()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }
};

TEST_P (ToggleSourcesTest, HostChangesMoveTheButtonOnly)
{
    const float target = flipped();
    setPlain (id(), target);
    expectShown (target);

    setPlain (id(), 1.0f - target);
    expectShown (1.0f - target);
}

TEST_P (ToggleSourcesTest, ChangesFromAnotherThreadMoveTheButtonOnly)
{
    const float target = flipped();
    // The host thread is joined before the loop, so the parameter is already set; the loop only
    // waits for the button to catch up.
    std::thread host ([this, target] { setPlain (id(), target); });
    host.join();

    // Runs up to 1000 short dispatch passes and stops as soon as the button shows the value.
    for (int i = 0; i < 1000 && button (id()).getToggleState() != (target > 0.5f); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    expectShown (target);
}

TEST_P (ToggleSourcesTest, AbSwitchesMoveTheButtonOnly)
{
    const float original = plain (id());
    // Copies A into B first, so the value changed next is the only difference between the slots.
    click (button ("copy"));
    click (button ("slotB"));
    setPlain (id(), 1.0f - original);

    click (button ("slotA"));
    expectShown (original);

    click (button ("slotB"));
    expectShown (1.0f - original);
}

TEST_P (ToggleSourcesTest, UndoAndRedoMoveTheButtonOnly)
{
    const float original = plain (id());
    // The change is recorded as one user step, so undo and redo have something to act on.
    asUserStep ([&] { setPlain (id(), 1.0f - original); });

    // The refresh brings the undo and redo buttons' enabled states up to date before each click.
    editor->refresh();
    click (button ("undo"));
    expectShown (original);

    editor->refresh();
    ASSERT_TRUE (button ("redo").isEnabled());
    click (button ("redo"));
    expectShown (1.0f - original);
}

TEST_P (ToggleSourcesTest, RestoredStatesMoveTheButtonOnly)
{
    const float original = plain (id());
    setPlain (id(), 1.0f - original);
    const auto changed = savedState();
    // The saved state holds the flipped value, and the live value is put back, so only loading the
    // state can flip it.
    setPlain (id(), original);

    processor.setStateInformation (changed.getData(), (int) changed.getSize());
    expectShown (1.0f - original);
}

TEST_P (ToggleSourcesTest, AClickConvertsOnlyWhereTheToggleAsksForIt)
{
    const juce::StringArray plainStep { "l1on", "l2on", "l3on", "l1solo", "l2solo", "l3solo" };
    auto& toggle = button (id());
    // Enabled by hand so the click reaches toggles that the window may have disabled.
    toggle.setEnabled (true);
    const float original = plain (id());

    click (toggle);

    EXPECT_FLOAT_EQ (plain (id()), 1.0f - original);
    // Every toggle except layer on and solo converts the project on a user click.
    EXPECT_EQ (layerMode(), ! plainStep.contains (id()));
}

INSTANTIATE_TEST_SUITE_P (AttachedToggles, ToggleSourcesTest, ::testing::ValuesIn (attachedToggles),
                          [] (const ::testing::TestParamInfo<const char*>& toggle) { return std::string (toggle.param); });

TEST_F (EditorFixture, OpeningAnOlderProjectLeavesItUnchanged)
{
    makeOlderProject();
    startCleanHistory();

    for (int page = 0; page < 3; ++page)
    {
        // The stored page decides which page the window opens on, so every page is opened once.
        processor.getParameterTree().state.setProperty ("uiPage", page, nullptr);
        openEditor();

        // Selecting every layer and ending on 0 visits each layer view before the window closes.
        for (int layer : { 1, 2, 0 })
            editor->selectLayer (layer);

        editor->refresh();
        closeEditor();
    }

    EXPECT_FALSE (layerMode());
    EXPECT_FLOAT_EQ (plain ("gainMatch"), 1.0f);
    // Values left unchanged: gainMatch still on, transpose still 3, and no undo step recorded.
    EXPECT_FLOAT_EQ (plain ("l1transpose"), 3.0f);
    EXPECT_FALSE (processor.getEditHistory().canUndo());
}
