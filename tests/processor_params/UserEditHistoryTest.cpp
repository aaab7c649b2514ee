/*
 * Checks that the processor's edit history turns only the user's own commands and gestures into
 * undo steps. Each test makes its starting values the undo baseline with startCleanHistory, then
 * runs user edits through asUserStep or beginGesture/endGesture. It mixes in host-style changes
 * from the message thread, from other threads and through program changes. It then counts the
 * recorded steps and undoes or redoes them to see which values come back. GestureWatch and
 * automateFromAnotherThreadDuring let a test see the gestures that undo reports and overlap a
 * command with a concurrent host writer.
 */
#include "ProcessorFixture.h"

#include <atomic>
#include <thread>

// Only the user's own commands make undo steps; the host's automation, program changes and
// restores never enter one, however much of it there is.

namespace
{
/** Counts the change gestures a parameter reports, as a host would see them. */
struct GestureWatch : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // The ternary picks which counter to increment: a starting gesture bumps begun and an ending
    // one bumps ended, so a balanced undo shows as equal counts.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    int begun = 0, ended = 0;
};
} // namespace

class UserEditHistoryTest : public ProcessorFixture
{
protected:
    UserEditHistory& history() { return processor.getEditHistory(); }
    // One undo description exists per recorded step, so this counts the steps held, whether or not
    // they are currently undone.
    int steps() { return history().getUndoManager().getUndoDescriptions().size(); }

    /** The host automating `id` from a thread of its own while `userAction` runs here. */
    void automateFromAnotherThreadDuring (const juce::String& id, const std::function<void()>& userAction)
    {
        // started holds the user action back until the host thread has written at least once, so
        // the two really overlap; stop is the only way the host loop ends.
        std::atomic<bool> started { false }, stop { false };
        std::thread host ([&]
        {
            auto& param = parameter (id);

            // The written value cycles through normalised 0.00 to 0.99; for example, i = 142
            // writes 0.42.
            for (int i = 0; ! stop; ++i)
            {
                param.setValueNotifyingHost ((float) (i % 100) / 100.0f);
                started = true;
            }
        });

        while (! started)
            std::this_thread::yield();

        userAction();
        // stop has to be set before join, because the host loop runs until it sees stop and join
        // would otherwise never return.
        stop = true;
        host.join();
    }
};

TEST_F (UserEditHistoryTest, HostChangesOutsideACommandMakeNoStepAndAreNeverUndone)
{
    // With the history cleared here, the mix change below is the only edit that can become a step.
    startCleanHistory();
    asUserStep ([this] { setPlain ("mix", 40.0f); });

    // Host automation between gestures, on the message thread and elsewhere, and a program change.
    setPlain ("output", -6.0f);
    // The thread is joined at once, so this change comes from a thread other than the message
    // thread while no command is running.
    std::thread ([this] { setPlain ("shadow", 30.0f); }).join();

    EXPECT_EQ (steps(), 1);
    // Undo must take back only the user's step: mix returns to its default of 100, while output
    // and shadow keep the host's values.
    ASSERT_TRUE (history().undo());
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("output"), -6.0f) << "the host's change stays";
    EXPECT_FLOAT_EQ (plain ("shadow"), 30.0f);
    EXPECT_FALSE (history().canUndo());

    // setCurrentProgram is the host's route to a program, so loading program 5 must not add
    // anything to undo.
    processor.setCurrentProgram (5);
    EXPECT_FALSE (history().canUndo()) << "a program change from the host is no user step";
}

TEST_F (UserEditHistoryTest, ChangesFromOtherThreadsDuringACommandStayOutOfItsStep)
{
    startCleanHistory();
    // This snapshot is compared at the end to show that undo does not roll back the host's
    // concurrent writes to output.
    const auto before = normalisedValues();

    automateFromAnotherThreadDuring ("output", [this] { asUserStep ([this] { setPlain ("mix", 40.0f); }); });
    // This is read after the host thread has joined, so it is output's final automated value,
    // which undo must leave in place.
    const auto outputAfterHost = plain ("output");

    ASSERT_TRUE (history().undo());
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("output"), outputAfterHost) << "undo leaves the host's parameter alone";
    EXPECT_NE (normalisedValues(), before);
}

TEST_F (UserEditHistoryTest, AnHourOfAutomationOfEveryParameterLeavesTheHistoryAsItWas)
{
    startCleanHistory();
    asUserStep ([this] { setPlain ("mix", 40.0f); });
    // The storage size after the single step is the reference; host automation must not grow it.
    const auto units = history().getUndoManager().getNumberOfUnitsTakenUpByStoredCommands();

    // An hour at 60 changes a second, spread over all the parameters.
    auto params = processor.getParameters();

    // 60 * 3600 = 216000 writes, with i % params.size() cycling through every parameter in host
    // order and values stepping through 0 to 96/97.
    for (int i = 0; i < 60 * 3600; ++i)
        params[i % params.size()]->setValueNotifyingHost ((float) (i % 97) / 97.0f);

    EXPECT_EQ (history().getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), units);
    EXPECT_EQ (steps(), 1);
}

TEST_F (UserEditHistoryTest, AStepHoldsOnlyWhatItsCommandChangedAndUndoTellsTheHost)
{
    // layerMode is set before the baseline is taken, so it belongs to the starting state and not
    // to the step.
    setPlain ("layerMode", 1.0f);
    startCleanHistory();
    GestureWatch watch;
    // The watch listens to mix alone, so its counts show only the gestures reported for mix.
    parameter ("mix").addListener (&watch);

    asUserStep ([this]
    {
        setPlain ("mix", 40.0f);
        setPlain ("tone", plain ("tone"));   // the value it had: no change
    });

    EXPECT_EQ (steps(), 1);
    ASSERT_TRUE (history().undo());
    // Undo reports the restored mix value to the host inside one begin/end gesture pair; tone,
    // which was written with its own value, is not part of the step.
    EXPECT_EQ (watch.begun, 1);
    EXPECT_EQ (watch.ended, 1);
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    // Undoing moves the step to the redo side without recording a new step of its own.
    EXPECT_TRUE (history().canRedo()) << "undo itself records nothing";
    EXPECT_FALSE (history().canUndo());

    ASSERT_TRUE (history().redo());
    EXPECT_FLOAT_EQ (plain ("mix"), 40.0f);
    // Redo also records nothing, so the count stays at the single step.
    EXPECT_EQ (steps(), 1);
    parameter ("mix").removeListener (&watch);

    // An empty command leaves the step count unchanged.
    asUserStep ([] {});
    EXPECT_EQ (steps(), 1) << "a command that changes nothing makes no step";
}

TEST_F (UserEditHistoryTest, UndoAndRedoOfAPresetChangeBringThePresetBack)
{
    auto& state = processor.getParameterTree().state;
    // The name is set before the baseline, so undo has a name to bring back after the preset load
    // removes it.
    state.setProperty ("userPresetName", "My Kick v1.2", nullptr);
    const auto valuesBefore = normalisedValues();
    const auto programBefore = processor.getCurrentProgram();
    const auto presetBefore = state.getProperty ("preset");
    startCleanHistory();

    // The step has to capture the parameter values, the current program and the preset and
    // userPresetName state properties.
    asUserStep ([this] { processor.loadFactoryPreset (2); });
    const auto valuesAfter = normalisedValues();

    ASSERT_TRUE (history().undo());
    EXPECT_EQ (processor.getCurrentProgram(), programBefore);
    EXPECT_EQ (state.getProperty ("preset"), presetBefore);
    EXPECT_EQ (state.getProperty ("userPresetName").toString(), "My Kick v1.2");
    EXPECT_EQ (normalisedValues(), valuesBefore);

    ASSERT_TRUE (history().redo());
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ ((int) state.getProperty ("preset"), 2);
    // Redo removes the name again, as loading a factory preset does.
    EXPECT_FALSE (state.hasProperty ("userPresetName"));
    EXPECT_EQ (normalisedValues(), valuesAfter);
}

TEST_F (UserEditHistoryTest, APresetWithTheSameValuesIsStillAStepWhenTheNameChanges)
{
    // Loading row 3 first means reloading it below changes no parameter; only the removal of
    // userPresetName makes that load a step.
    processor.loadFactoryPreset (3);
    processor.getParameterTree().state.setProperty ("userPresetName", "Same As Three", nullptr);
    startCleanHistory();

    asUserStep ([this] { processor.loadFactoryPreset (3); });
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("userPresetName"));

    ASSERT_TRUE (history().undo());
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("userPresetName").toString(), "Same As Three");
}

TEST_F (UserEditHistoryTest, ACommandThatPutsAWholeNewStateInPlaceLeavesAnEmptyHistory)
{
    // The file's stem, Whole, becomes userPresetName when the file is loaded again, as checked at
    // the end.
    const auto file = VelunderProcessor::getPresetsFolder().getChildFile ("Whole.vlpreset");
    ASSERT_TRUE (processor.savePresetFile (file));
    startCleanHistory();
    asUserStep ([this] { setPlain ("mix", 40.0f); });

    // Loading a whole state leaves nothing to undo, including the earlier mix step.
    asUserStep ([&] { ASSERT_TRUE (processor.loadPresetFile (file)); });

    EXPECT_FALSE (history().canUndo());
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("userPresetName").toString(), "Whole");
}

TEST_F (UserEditHistoryTest, AGestureHoldsItsOwnParameterOnly)
{
    startCleanHistory();

    // The gesture names mix only, so the output write made while it is open counts as a host
    // change.
    history().beginGesture ("mix");
    setPlain ("mix", 60.0f);
    setPlain ("output", -6.0f);   // the host, between the gesture's mouse events
    setPlain ("mix", 30.0f);
    history().endGesture ("mix");

    EXPECT_EQ (steps(), 1);
    ASSERT_TRUE (history().undo());
    // Undo goes from 30 straight back to 100, skipping 60, because the whole drag is one step.
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("output"), -6.0f);
}

TEST_F (UserEditHistoryTest, OnlyAGestureThatMadeTheLastStepIsContinued)
{
    startCleanHistory();

    history().beginGesture ("output");
    setPlain ("output", -6.0f);
    history().endGesture ("output");

    // A notch at the end of the range changes nothing, so the next one cannot continue a step of its own.
    history().beginGesture ("mix");
    // This empty gesture on mix, with no change in between, produces no step.
    history().endGesture ("mix");
    // The true argument asks to continue the last step, but that step belongs to output's drag, so
    // the mix change becomes a second step.
    history().beginGesture ("mix", true);
    setPlain ("mix", 90.0f);
    history().endGesture ("mix");

    EXPECT_EQ (steps(), 2);
    // Undo removes only the mix step, and output keeps its dragged value.
    ASSERT_TRUE (history().undo());
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("output"), -6.0f) << "the drag of output stays its own step";
}
