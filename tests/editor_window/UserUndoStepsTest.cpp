/*
 * Drives the editor the way a user does: synthesized mouse presses, drags, releases and wheel
 * notches go straight to slider handlers, value boxes get typed text, and buttons and preset-menu
 * items are clicked. Each test then checks the edit history the processor keeps. The fixture opens
 * the editor and starts a clean history. The parameterised suite runs every gesture through one
 * shared check: exactly one step, whose undo restores the earlier values and whose redo restores
 * the later ones, while a host change made in between stays where the host put it.
 */
#include "EditorFixture.h"

#include "FactoryPresets.h"
#include "FavouritesStore.h"
#include "PresetMenu.h"

#include <atomic>
#include <thread>

// Undo holds the user's own gestures, one step each with exactly what the gesture changed, and
// brings back the preset, the layer selection and everything the window shows with them; the
// host's automation never enters a step.

namespace
{
// Builds an event from the main mouse source with default pressure, orientation, rotation and
// tilt. `target` is both the event and the originating component, the mouse-down time equals the
// event time, and the click count is 1.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                             juce::ModifierKeys mods, juce::Time time, bool dragged)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &target, &target, time, downPosition, time, 1, dragged };
}

/** The point at a fraction of a horizontal slider's width. */
juce::Point<float> along (juce::Slider& target, float fraction)
{
    // Vertically centred; for example, fraction 0.3 on a 200 px wide slider gives x = 60.
    return { (float) target.getWidth() * fraction, (float) target.getHeight() * 0.5f };
}

// Pressed, dragged and released events carry the left button; wheel notches carry no modifiers.
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);

// The down position equals the current position and the event is not flagged as dragged, so this
// opens a drag.
void pressAt (juce::Slider& target, float fraction)
{
    target.mouseDown (mouseEvent (target, along (target, fraction), along (target, fraction), leftButton, juce::Time::getCurrentTime(), false));
}

// The down position stays at `from`, so the slider measures the movement from the press; `from`
// must match the earlier pressAt fraction.
void dragTo (juce::Slider& target, float from, float to)
{
    target.mouseDrag (mouseEvent (target, along (target, to), along (target, from), leftButton, juce::Time::getCurrentTime(), true));
}

// Takes the same from and to as the last drag, so the release lands where the drag left the mouse.
void releaseAt (juce::Slider& target, float from, float to)
{
    target.mouseUp (mouseEvent (target, along (target, to), along (target, from), leftButton, juce::Time::getCurrentTime(), true));
}

/** One wheel notch up at `time` (the slider ignores a second notch with the same time). */
void wheelNotch (juce::Slider& target, juce::Time time)
{
    // Fields are deltaX, deltaY, reversed, smooth and inertial: a small upward step with no
    // smoothing.
    const juce::MouseWheelDetails up { 0.0f, 0.2f, false, false, false };
    // Aimed at the slider's middle; the caller supplies `time`, so tests control how far apart
    // notches are.
    target.mouseWheelMove (mouseEvent (target, along (target, 0.5f), along (target, 0.5f), {}, time, false), up);
}

/** Types `text` into a slider's value box and confirms it, as the user does. */
void typeInto (juce::Slider& target, const juce::String& text)
{
    // Every Label child receives the text with a synchronous notification, so the slider's
    // value-box listener has run by the time this returns.
    for (auto* child : target.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            box->setText (text, juce::sendNotificationSync);
}

/** Counts a parameter's change gestures, as the host sees them. */
struct GestureWatch : juce::AudioProcessorParameter::Listener
{
    // Values are ignored; only gesture boundaries are counted.
    void parameterValueChanged (int, float) override {}
    // A starting gesture raises `begun`, an ending one raises `ended`; equal counts mean every
    // gesture the host saw was closed.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    int begun = 0, ended = 0;
};

// Matches a factory preset by exact name; a missing name returns -1, which fails any comparison
// with the current program.
int factoryIndex (const juce::String& name)
{
    for (int i = 0; i < numFactoryPresets; ++i)
        if (name == factoryPresets[(size_t) i].name)
            return i;

    return -1;
}
} // namespace

// Because SetUp opens the editor and then clears the history, a test's first gesture is the first
// step.
class UserUndoSteps : public EditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
        startCleanHistory();
    }

    // Counts only undoable steps; redo steps are not included.
    int steps() { return processor.getEditHistory().getUndoManager().getUndoDescriptions().size(); }

    // Refreshes first, so the UNDO button's enabled state reflects the current history rather than
    // the last refresh.
    bool undoOffered()
    {
        editor->refresh();
        return button ("undo").isEnabled();
    }

    juce::String shownPresetName()
    {
        editor->refresh();
        return button ("presetName").getButtonText();
    }

    /** Chooses an item of the built preset menu through the menu's result handler. */
    void chooseFromMenu (const juce::String& text)
    {
        // The menu and its files list must come from the same build, because
        // decodePresetMenuResult maps an item id through that list.
        auto built = editor->getPresetActions().buildMenu();
        const auto id = findItem (built.menu, text);
        // An id of 0 means no leaf item has this text; the assertion stops here before any action
        // runs.
        ASSERT_NE (id, 0) << text;

        // The action handler takes a favourites store and a folder opener; here both are local,
        // and the store points at a file in the test home folder.
        FavouritesStore favourites (home.folder().getChildFile ("favorites.txt"));
        FolderOpener opener;
        performPresetMenuAction (decodePresetMenuResult (id, built.files), editor->getPresetActions().presetContext(),
                                 favourites, opener, {});
    }

    static int findItem (const juce::PopupMenu& menu, const juce::String& text)
    {
        // Walks submenus recursively and returns the first leaf with exactly this text; a submenu
        // header carrying the same text is skipped.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text && it.getItem().subMenu == nullptr)
                return it.getItem().itemID;

        return 0;
    }

    // A size mismatch aborts the comparison; otherwise each value must be within 1e-6, and each
    // failure names its parameter index.
    static void expectSameValues (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << what << ", parameter " << i;
    }
};

//==============================================================================
class EachGesture;

namespace
{
// The name labels the test instance and, through PrintTo, gtest's printout of the parameter.
struct GestureCase
{
    const char* name;
    std::function<void (EachGesture&)> act;
};

void PrintTo (const GestureCase& c, std::ostream* os) { *os << c.name; }
} // namespace

// Makes the fixture's protected helpers public, so the lambdas in gestureCases, which are not
// members, can call them on the test object.
class EachGesture : public UserUndoSteps,
                    public ::testing::WithParamInterface<GestureCase>
{
public:
    using UserUndoSteps::button;
    using UserUndoSteps::chooseFromMenu;
    using UserUndoSteps::chooseSound;
    using UserUndoSteps::click;
    using UserUndoSteps::drag;
    using UserUndoSteps::slider;
};

TEST_P (EachGesture, IsOneStepThatUndoesAndRedoesExactlyWhatItChanged)
{
    setPlain ("layerMode", 0.0f);   // so that the conversion to layer mode is part of some steps
    setPlain ("l1oct", 1.0f);
    setPlain ("bendRange", 12.0f);   // so that FACTORY SETTINGS has something to reset
    // The setup above consists of changes too; clearing the history here leaves the gesture as the
    // only possible step.
    startCleanHistory();
    // One normalised value per parameter, in parameter-index order, as the indexing further down
    // relies on.
    const auto before = normalisedValues();

    GetParam().act (*this);
    const auto after = normalisedValues();
    // A gesture that changed nothing would make the undo and redo checks pass vacuously.
    ASSERT_NE (after, before);
    EXPECT_EQ (steps(), 1);

    setPlain ("threshold", -20.0f);   // the host moves something no gesture here touches
    const auto hostThreshold = normalised ("threshold");

    // After undo, expect the pre-gesture snapshot with threshold replaced by the host's value:
    // undo rolls back the gesture but not the later host change.
    pressUndo();
    auto expected = before;
    expected[(size_t) processor.getParameterTree().getParameter ("threshold")->getParameterIndex()] = hostThreshold;
    expectSameValues (normalisedValues(), expected, "after UNDO");
    // With the single step undone, nothing is left to undo.
    EXPECT_FALSE (undoOffered());

    // Redo is held to the same rule: the post-gesture values, except that threshold keeps the
    // host's value.
    pressRedo();
    expected = after;
    expected[(size_t) processor.getParameterTree().getParameter ("threshold")->getParameterIndex()] = hostThreshold;
    expectSameValues (normalisedValues(), expected, "after REDO");
}

// Each case is one user action taken through a different path: raw mouse events, a typed value
// box, the fixture's drag and click helpers, a sound choice, the preset arrow and the preset menu.
const GestureCase gestureCases[] {
    GestureCase { "MixMouseDrag", [] (EachGesture& t)
                  {
                      pressAt (t.slider ("mix"), 0.5f);
                      dragTo (t.slider ("mix"), 0.5f, 0.3f);
                      releaseAt (t.slider ("mix"), 0.5f, 0.3f);
                  } },
    GestureCase { "TypedValue", [] (EachGesture& t) { typeInto (t.slider ("mix"), "40"); } },
    GestureCase { "ShadowKnobDrag", [] (EachGesture& t) { t.drag (t.slider ("shadow"), 20.0); } },
    GestureCase { "StatusToggle", [] (EachGesture& t) { t.click (t.button ("gainMatch")); } },
    GestureCase { "LayerOnToggle", [] (EachGesture& t) { t.click (t.button ("l2on")); } },
    GestureCase { "SoundButton", [] (EachGesture& t) { t.chooseSound (30); } },
    GestureCase { "CharacterButton", [] (EachGesture& t) { t.click (t.button ("character2")); } },
    GestureCase { "EnvelopePreset", [] (EachGesture& t) { t.click (t.button ("adsrPreset3")); } },
    GestureCase { "PitchModeButton", [] (EachGesture& t) { t.click (t.button ("pitchMode0")); } },
    GestureCase { "FactorySettings", [] (EachGesture& t) { t.click (t.button ("factorySettings")); } },
    GestureCase { "RandomLayer", [] (EachGesture& t) { t.click (t.button ("randomLayer")); } },
    GestureCase { "VaryLayer", [] (EachGesture& t) { t.click (t.button ("varyLayer")); } },
    GestureCase { "PresetArrow", [] (EachGesture& t) { t.click (t.button ("presetNext")); } },
    GestureCase { "FactoryPresetFromMenu", [] (EachGesture& t) { t.chooseFromMenu ("Horizon Saw"); } },
};

// Each case's name becomes the test suffix, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P (Gestures, EachGesture, ::testing::ValuesIn (gestureCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
TEST_F (UserUndoSteps, AHostChangeAfterADragIsNotUndoneWithIt)
{
    // Mix starts at 100 here, as the check after undo relies on.
    drag (slider ("mix"), 50.0);
    // The host change lands after the drag's step is recorded.
    setPlain ("output", -6.0f);

    pressUndo();
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("output"), -6.0f);
    EXPECT_FALSE (undoOffered());
}

TEST_F (UserUndoSteps, HostAutomationDuringADragNeverEntersItsStep)
{
    auto& mix = slider ("mix");
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    // A second thread keeps writing shadow with host notification, cycling from 0 to 0.49, until
    // `stop` is set; `changes` counts its writes.
    std::thread host ([&]
    {
        auto* shadow = processor.getParameterTree().getParameter ("shadow");

        for (int i = 0; ! stop; ++i, ++changes)
            shadow->setValueNotifyingHost ((float) (i % 50) / 100.0f);
    });

    // The press opens the drag's gesture while the host thread is writing.
    pressAt (mix, 0.5f);

    // Waits for at least 100 host writes, so the automation overlaps the open gesture.
    while (changes < 100)
        std::this_thread::yield();

    setPlain ("output", -6.0f);   // hosts also automate on the message thread, between mouse events
    dragTo (mix, 0.5f, 0.2f);
    setPlain ("output", -9.0f);
    releaseAt (mix, 0.5f, 0.2f);
    stop = true;
    // Joins before any value is read, so shadow no longer moves.
    host.join();

    // Shadow now holds whatever the host thread wrote last; undo must leave it there.
    const auto shadowAfterHost = plain ("shadow");
    const auto mixAfterDrag = plain ("mix");
    ASSERT_NE (mixAfterDrag, 100.0f);
    // Neither the thread's writes nor the output changes add a step.
    EXPECT_EQ (steps(), 1);

    pressUndo();
    EXPECT_NEAR (plain ("mix"), 100.0f, 1.0e-4f);
    // Output keeps -9, its last host value, even though it was set during the drag.
    EXPECT_FLOAT_EQ (plain ("output"), -9.0f);
    EXPECT_FLOAT_EQ (plain ("shadow"), shadowAfterHost);

    pressRedo();
    EXPECT_FLOAT_EQ (plain ("mix"), mixAfterDrag);
    EXPECT_FLOAT_EQ (plain ("output"), -9.0f);
}

TEST_F (UserUndoSteps, AFreshWindowOffersNoUndoAfterTheHostChangedEverything)
{
    // With the window closed, the changes below happen with no editor open to see them.
    closeEditor();

    // A full state round trip, as a host does when it restores a project.
    juce::MemoryBlock stored;
    processor.getStateInformation (stored);
    processor.setStateInformation (stored.getData(), (int) stored.getSize());

    // One change comes from a thread other than this one, one from this thread, and then the
    // program changes.
    std::thread ([this] { setPlain ("mix", 20.0f); }).join();
    setPlain ("output", -3.0f);
    processor.setCurrentProgram (7);

    openEditor();
    EXPECT_FALSE (undoOffered());
}

//==============================================================================
TEST_F (UserUndoSteps, UndoOfAPresetArrowBringsThePresetBack)
{
    // The fixture starts on Soft Focus Lead, and the next arrow goes to Horizon Saw, as the
    // assertions require.
    const auto soft = factoryIndex ("Soft Focus Lead"), horizon = factoryIndex ("Horizon Saw");
    ASSERT_EQ (processor.getCurrentProgram(), soft);
    const auto softValues = normalisedValues();

    click (button ("presetNext"));
    ASSERT_EQ (shownPresetName(), "Horizon Saw");
    const auto horizonValues = normalisedValues();

    pressUndo();
    EXPECT_EQ (shownPresetName(), "Soft Focus Lead");
    EXPECT_EQ (processor.getCurrentProgram(), soft);
    // The current program, the state's preset property and the favourite key are checked
    // separately; undo must restore each one.
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("preset"), soft);
    EXPECT_EQ (editor->getPresetActions().currentFavouriteKey(), FavouritesStore::factoryKey (soft));
    expectSameValues (normalisedValues(), softValues, "after UNDO");

    pressRedo();
    EXPECT_EQ (shownPresetName(), "Horizon Saw");
    EXPECT_EQ (processor.getCurrentProgram(), horizon);
    expectSameValues (normalisedValues(), horizonValues, "after REDO");

    // The last click only lands on Horizon Saw again if the arrows step from the restored program
    // rather than from the one that was undone.
    pressUndo();
    click (button ("presetNext"));
    EXPECT_EQ (shownPresetName(), "Horizon Saw") << "the arrows step from the restored preset";
}

TEST_F (UserUndoSteps, UndoOfAMenuChoiceBringsThePresetBack)
{
    chooseFromMenu ("Horizon Saw");
    ASSERT_EQ (shownPresetName(), "Horizon Saw");

    pressUndo();
    EXPECT_EQ (shownPresetName(), "Soft Focus Lead");

    auto built = editor->getPresetActions().buildMenu();
    // Every ticked leaf must be the restored preset; a menu with no ticked item also passes this
    // loop.
    for (juce::PopupMenu::MenuItemIterator it (built.menu, true); it.next();)
    {
        if (it.getItem().subMenu == nullptr && it.getItem().isTicked)
        {
            EXPECT_EQ (it.getItem().text, "Soft Focus Lead") << "the menu ticks the restored preset";
        }
    }
}

TEST_F (UserUndoSteps, UndoAfterLeavingAUserPresetBringsItsNameBack)
{
    // The name contains a dot besides the extension's; the shown and stored names keep it, as the
    // checks below expect.
    const auto file = VelunderProcessor::getPresetsFolder().getChildFile ("My Kick v1.2.vlpreset");
    // The file stores mix at 60; mix then goes back to 100, so loading the file is a real change.
    setPlain ("mix", 60.0f);
    ASSERT_TRUE (processor.savePresetFile (file));
    setPlain ("mix", 100.0f);

    chooseFromMenu ("My Kick v1.2");
    ASSERT_EQ (shownPresetName(), "My Kick v1.2");
    const auto userValues = normalisedValues();

    click (button ("presetNext"));
    ASSERT_EQ (shownPresetName(), "Horizon Saw");

    pressUndo();
    EXPECT_EQ (shownPresetName(), "My Kick v1.2");
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("userPresetName").toString(), "My Kick v1.2");
    EXPECT_EQ (editor->getPresetActions().currentFavouriteKey(), FavouritesStore::userKey ("My Kick v1.2"));
    expectSameValues (normalisedValues(), userValues, "after UNDO");

    pressRedo();
    EXPECT_EQ (shownPresetName(), "Horizon Saw");
    // Redo to a factory preset removes the user preset name property entirely, rather than leaving
    // it empty.
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("userPresetName"));
}

//==============================================================================
TEST_F (UserUndoSteps, UndoAndRedoShowTheLayersRestoredSound)
{
    editor->selectLayer (0);
    const auto original = 5;   // a sound whose category RND LAYER will leave, sooner or later
    int drawn = original;

    // RND LAYER is random, so this retries up to 50 times until the drawn sound's category differs
    // from the original's; each attempt resets the sound and the history, so only the last click
    // is a step.
    for (int attempt = 0; attempt < 50 && soundTable[(size_t) drawn].category == soundTable[(size_t) original].category; ++attempt)
    {
        setPlain ("l1tex", (float) original);
        editor->selectLayer (0);
        startCleanHistory();
        click (button ("randomLayer"));
        drawn = (int) plain ("l1tex");
    }

    // With different categories, the visibility checks mean something: the grid has to switch to
    // show whichever sound is restored.
    ASSERT_NE (soundTable[(size_t) drawn].category, soundTable[(size_t) original].category);
    ASSERT_TRUE (button ("sound" + juce::String (drawn)).isVisible());

    pressUndo();
    editor->refresh();
    EXPECT_FLOAT_EQ (plain ("l1tex"), (float) original);
    EXPECT_TRUE (button ("sound" + juce::String (original)).isVisible()) << "the grid shows the restored sound";
    EXPECT_TRUE (button ("sound" + juce::String (original)).getToggleState());

    pressRedo();
    editor->refresh();
    EXPECT_TRUE (button ("sound" + juce::String (drawn)).isVisible());
    EXPECT_TRUE (button ("sound" + juce::String (drawn)).getToggleState());
}

//==============================================================================
TEST_F (UserUndoSteps, TheNotchesOfOneWheelTurnAreOneStep)
{
    auto& mix = slider ("mix");
    setPlain ("mix", 50.0f);
    startCleanHistory();
    const auto start = juce::Time::getCurrentTime();

    // Five notches 100 ms apart count as one turn.
    for (int notch = 0; notch < 5; ++notch)
        wheelNotch (mix, start + juce::RelativeTime::milliseconds (100 * notch));

    // Mix must rise, or the single step would have nothing to undo.
    ASSERT_GT (plain ("mix"), 50.0f);
    EXPECT_EQ (steps(), 1);

    pressUndo();
    EXPECT_FLOAT_EQ (plain ("mix"), 50.0f);
    EXPECT_FALSE (undoOffered());
}

TEST_F (UserUndoSteps, WheelNotchesFarApartAreStepsOfTheirOwn)
{
    auto& mix = slider ("mix");
    setPlain ("mix", 50.0f);
    startCleanHistory();
    const auto start = juce::Time::getCurrentTime();

    wheelNotch (mix, start);
    const auto afterFirst = plain ("mix");
    // Sent 600 ms after the first notch, this notch becomes a step of its own.
    wheelNotch (mix, start + juce::RelativeTime::milliseconds (600));
    EXPECT_EQ (steps(), 2);

    pressUndo();
    // Undo takes back only the second notch.
    EXPECT_FLOAT_EQ (plain ("mix"), afterFirst);
}

//==============================================================================
TEST_F (UserUndoSteps, ClosingTheWindowMidDragEndsTheGestureAndKeepsTheStep)
{
    auto* mixParameter = processor.getParameterTree().getParameter ("mix");
    GestureWatch watch;
    // The watch sees begin and end calls on mix, as the host would.
    mixParameter->addListener (&watch);

    auto* mix = &slider ("mix");
    // Press and drag with no release, so the gesture stays open.
    pressAt (*mix, 0.5f);
    dragTo (*mix, 0.5f, 0.2f);
    const auto dragged = plain ("mix");
    ASSERT_NE (dragged, 100.0f);
    ASSERT_EQ (watch.begun, 1);

    // Closing the window mid-drag must end the host's gesture and keep the partial drag as a step.
    closeEditor();
    EXPECT_EQ (watch.ended, 1) << "the host saw the gesture end";
    EXPECT_TRUE (processor.getEditHistory().canUndo()) << "the interrupted drag is a step";

    openEditor();
    // The editor was reopened, so the control is looked up again.
    mix = &slider ("mix");
    pressAt (*mix, 0.5f);
    dragTo (*mix, 0.5f, 0.8f);
    releaseAt (*mix, 0.5f, 0.8f);
    // The listener is removed before `watch`, a local, goes out of scope.
    mixParameter->removeListener (&watch);

    EXPECT_NE (plain ("mix"), dragged) << "the first drag in the new window moves the value";
    // The new drag opens and closes its own gesture: two begins, two ends and two steps in all.
    EXPECT_EQ (watch.begun, 2);
    EXPECT_EQ (watch.ended, 2);
    EXPECT_EQ (steps(), 2);

    // The first undo takes back the second drag, leaving the interrupted drag's value; the second
    // undo returns mix to 100.
    pressUndo();
    EXPECT_FLOAT_EQ (plain ("mix"), dragged);
    pressUndo();
    EXPECT_NEAR (plain ("mix"), 100.0f, 1.0e-4f);
}
