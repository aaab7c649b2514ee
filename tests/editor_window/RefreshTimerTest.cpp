/*
 * Drives the editor's refresh tick by hand and checks what each tick updates: the status message's
 * countdown, the ring buffers of meter history, the mode buttons' lights, which layer controls are
 * enabled or lit, and the top bar's slot and preset name. The fixture opens the window before
 * every test, so each test starts from a freshly opened editor. Two helpers read results back: one
 * counts ticks until the status message is hidden, the other reads the newest pitch entry in the
 * history ring.
 */
#include "EditorFixture.h"

class RefreshTimerTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
    }

    /** Ticks until the status message is gone; -1 when it outlives 1000 ticks. */
    int ticksUntilStatusGone()
    {
        // Counting starts at 1, so the result includes the refresh that hid the message; the cap
        // keeps a message that never expires from hanging the test.
        for (int ticks = 1; ticks <= 1000; ++ticks)
        {
            editor->refresh();

            if (! editor->getContext().status.isShowing())
                return ticks;
        }

        return -1;
    }

    float lastPitchEntry()
    {
        const auto& histories = editor->getHistories();
        // The newest entry sits one slot before nextIndex. Adding size - 1 before the modulo keeps
        // the index non-negative: with nextIndex 0 it gives size - 1, the last slot of the ring.
        return histories.pitchNote[(size_t) ((histories.nextIndex + EditorHistories::size - 1) % EditorHistories::size)];
    }
};

TEST_F (RefreshTimerTest, AStatusMessageOfLifetime60LastsAbout120Ticks)
{
    // The same lifetime is checked on every page, each time starting on two different tick phases.
    for (int page : { 0, 1, 2 })
    {
        editor->setPage (page);

        for (int offset : { 0, 1 })
        {
            SCOPED_TRACE (juce::String (page) + " " + juce::String (offset));

            // One extra tick before showing shifts the message onto the other phase. The
            // expectation accepts 119 or 120, so a lifetime of 60 counts down over about two
            // refreshes per unit whichever phase it starts on.
            for (int i = 0; i < offset; ++i)
                editor->refresh();

            editor->getContext().status.show ("Copied to the other slot", 60);
            const int ticks = ticksUntilStatusGone();
            EXPECT_TRUE (ticks == 119 || ticks == 120) << ticks;
        }
    }
}

TEST_F (RefreshTimerTest, ANewMessageReplacesTheOldOne)
{
    auto& status = editor->getContext().status;
    status.show ("first", 150);
    status.show ("second", 60);

    EXPECT_EQ (status.getText(), "second");
    // The countdown takes the new message's lifetime rather than keeping the longer one that was
    // running.
    EXPECT_EQ (status.getCountdown(), 60);
}

TEST_F (RefreshTimerTest, CopyShowsItsMessage)
{
    click (button ("copy"));

    EXPECT_EQ (editor->getContext().status.getText(), "Copied to the other slot");
    // Checked as above 58 rather than equal to 60, since the window's own timer may tick while the
    // click is delivered.
    EXPECT_GT (editor->getContext().status.getCountdown(), 58);
}

TEST_F (RefreshTimerTest, PitchIsRecordedOnlyAboveTheThreshold)
{
    // A pitch of 440 Hz is recorded as note 69, the MIDI number of that frequency.
    ProcessorTestAccess::pitchHz (processor) = 440.0f;
    ProcessorTestAccess::inputLevel (processor) = 0.1f;

    setPlain ("threshold", -44.0f);
    editor->refresh();
    EXPECT_FLOAT_EQ (lastPitchEntry(), 69.0f);

    // The same input level no longer passes a -6 dB threshold, so the tick records 0.
    setPlain ("threshold", -6.0f);
    editor->refresh();
    EXPECT_FLOAT_EQ (lastPitchEntry(), 0.0f);

    setPlain ("threshold", -44.0f);
    // A loud input with no detected pitch also records 0: passing the threshold alone is not
    // enough.
    ProcessorTestAccess::pitchHz (processor) = 0.0f;
    ProcessorTestAccess::inputLevel (processor) = 1.0f;
    editor->refresh();
    EXPECT_FLOAT_EQ (lastPitchEntry(), 0.0f);
}

TEST_F (RefreshTimerTest, HistoriesRecordEveryFullTickInARing)
{
    const auto& histories = editor->getHistories();
    const int start = histories.nextIndex;
    ProcessorTestAccess::compGainReductionDb (processor) = 4.5f;
    ProcessorTestAccess::limiterGainReductionDb (processor) = 1.5f;
    ProcessorTestAccess::pitchConfidence (processor) = 0.75f;

    // One full tick writes each history at the old nextIndex and then advances the index by one,
    // wrapping at the ring's size.
    editor->refresh();
    EXPECT_EQ (histories.nextIndex, (start + 1) % EditorHistories::size);
    EXPECT_FLOAT_EQ (histories.compGr[(size_t) start], 4.5f);
    EXPECT_FLOAT_EQ (histories.limiterGr[(size_t) start], 1.5f);
    EXPECT_FLOAT_EQ (histories.confidence[(size_t) start], 0.75f);

    // Together with the first refresh this makes exactly size refreshes, which brings the index
    // back round to where it started.
    for (int i = 0; i < EditorHistories::size - 1; ++i)
        editor->refresh();

    EXPECT_EQ (histories.nextIndex, start);
}

TEST_F (RefreshTimerTest, HistoriesAdvanceEverySecondTickOnTheFxPage)
{
    editor->setPage (1);
    const auto& histories = editor->getHistories();
    const int start = histories.nextIndex;

    // On page 1 only every second tick is a full one, so 10 refreshes advance the ring by 5
    // entries.
    for (int i = 0; i < 10; ++i)
        editor->refresh();

    EXPECT_EQ (histories.nextIndex, (start + 5) % EditorHistories::size);
}

TEST_F (RefreshTimerTest, ModeButtonsLightTheCurrentModesOnFullTicks)
{
    for (int page : { 0, 1, 2 })
    {
        editor->setPage (page);
        // Each pass sets different modes (page 0 lights satMode0 and pitchMode2, page 2 the
        // reverse), so a button still lit from an earlier pass would fail.
        setPlain ("satMode", (float) page);
        setPlain ("pitchMode", (float) (2 - page));
        // Two refreshes guarantee one full tick even on a page that updates on every second tick.
        editor->refresh();
        editor->refresh();

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (button ("satMode" + juce::String (i)).getToggleState(), i == page) << page << " " << i;
            EXPECT_EQ (button ("pitchMode" + juce::String (i)).getToggleState(), i == 2 - page) << page << " " << i;
        }
    }
}

TEST_F (RefreshTimerTest, UseUserIsEnabledOnlyForALayerWithAOneShot)
{
    editor->refresh();
    EXPECT_FALSE (button ("l1user").isEnabled());

    // Index 0 is the layer whose controls carry the l1 prefix.
    giveOneShot (0);
    editor->refresh();
    EXPECT_TRUE (button ("l1user").isEnabled());

    // Only layer 0 was given a one-shot, so the newly selected layer's button stays disabled.
    editor->selectLayer (1);
    editor->refresh();
    EXPECT_FALSE (button ("l2user").isEnabled());
}

TEST_F (RefreshTimerTest, UserRootIsEditableOnlyWhileTheLayerPlaysItsOneShot)
{
    giveOneShot (0);
    editor->refresh();
    EXPECT_FALSE (slider ("l1root").isEnabled());

    // A one-shot alone does not enable the root; the layer's user flag must be on as well.
    setPlain ("l1user", 1.0f);
    editor->refresh();
    EXPECT_TRUE (slider ("l1root").isEnabled());
}

TEST_F (RefreshTimerTest, TheLayersSoundIsLitUnlessItPlaysItsOneShot)
{
    giveOneShot (0);
    setPlain ("l1tex", 5.0f);
    editor->refresh();
    EXPECT_TRUE (button ("sound5").getToggleState());

    setPlain ("l1user", 1.0f);
    editor->refresh();

    // While the layer plays its one-shot, no sound button may stay lit, not just sound5.
    for (int j = 0; j < numSounds; ++j)
        EXPECT_FALSE (button ("sound" + juce::String (j)).getToggleState()) << j;

    setPlain ("l1user", 0.0f);
    editor->refresh();
    EXPECT_TRUE (button ("sound5").getToggleState());
}

TEST_F (RefreshTimerTest, LayerOnButtonsReadOnOrOff)
{
    setPlain ("l1on", 1.0f);
    setPlain ("l2on", 0.0f);
    editor->refresh();

    EXPECT_EQ (button ("l1on").getButtonText(), "ON");
    EXPECT_EQ (button ("l2on").getButtonText(), "OFF");
}

TEST_F (RefreshTimerTest, TopBarShowsTheSlotAndThePresetName)
{
    editor->refresh();
    EXPECT_TRUE (button ("slotA").getToggleState());
    EXPECT_FALSE (button ("slotB").getToggleState());
    // Slot A is the default, and its label shows the host program's name.
    EXPECT_EQ (button ("presetName").getButtonText(), processor.getProgramName (processor.getCurrentProgram()));

    // The user preset name is written into the state tree before switching to slot B; after the
    // switch and a refresh, the label shows it instead of the program name.
    processor.getParameterTree().state.setProperty (StateKeys::userPresetNameProperty, "My Kick", nullptr);
    click (button ("slotB"));
    editor->refresh();
    EXPECT_TRUE (button ("slotB").getToggleState());
    EXPECT_EQ (button ("presetName").getButtonText(), "My Kick");
}

TEST_F (RefreshTimerTest, PresetArrowsStepThroughTheFactoryPresets)
{
    const int start = processor.getCurrentProgram();
    click (button ("presetNext"));
    // Each arrow click moves the current program by one, so next followed by two prevs lands one
    // below the start.
    EXPECT_EQ (processor.getCurrentProgram(), start + 1);

    click (button ("presetPrev"));
    click (button ("presetPrev"));
    EXPECT_EQ (processor.getCurrentProgram(), start - 1);

    // The label only follows the program change after a refresh.
    editor->refresh();
    EXPECT_EQ (button ("presetName").getButtonText(), processor.getProgramName (start - 1));
}
