/*
 * Checks that each editor gesture (value drag, toggle click, sound, envelope preset or character
 * choice, mouse drag across a slider) becomes exactly one undo step recorded at once, and that
 * redo restores it. A second fixture repeats gestures on an older project and checks that
 * switching to layer mode is recorded inside the gesture's own step, so a single undo reverses
 * both. Both fixtures open the window and start from an empty history.
 */
#include "EditorFixture.h"

// Each gesture is one undo step, recorded at once: a quick UNDO right after a gesture undoes that
// gesture, and REDO brings it back.

class UndoStepTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
        startCleanHistory();
    }
};

TEST_F (UndoStepTest, QuickUndoUndoesTheLastDragAndRedoRestoresIt)
{
    // Mix starts at 100 and output at 0, which the double undo below must restore.
    drag (slider ("mix"), 50.0);
    drag (slider ("output"), -6.0);

    pressUndo();
    // The first undo reverts only the last drag; mix keeps its dragged value.
    EXPECT_FLOAT_EQ (plain ("output"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 50.0f);

    pressRedo();
    EXPECT_FLOAT_EQ (plain ("output"), -6.0f);

    pressUndo();
    pressUndo();
    EXPECT_FLOAT_EQ (plain ("output"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
}

TEST_F (UndoStepTest, UndoIsOfferedRightAfterAGesture)
{
    editor->refresh();
    // With an empty history neither button is enabled, and both only change after a refresh.
    EXPECT_FALSE (button ("undo").isEnabled());
    EXPECT_FALSE (button ("redo").isEnabled());

    drag (slider ("shadow"), 20.0);
    editor->refresh();
    EXPECT_TRUE (button ("undo").isEnabled());

    click (button ("undo"));
    editor->refresh();
    EXPECT_FALSE (button ("undo").isEnabled());
    // Once the only step is undone, undo turns off and redo turns on.
    EXPECT_TRUE (button ("redo").isEnabled());
}

TEST_F (UndoStepTest, AToggleClickIsOneStep)
{
    const bool before = plain ("delta") > 0.5f;
    click (button ("delta"));
    click (button ("l2on"));

    pressUndo();
    EXPECT_EQ (plain ("delta") > 0.5f, ! before);
    // The l2on button must follow its parameter back after the undo, not keep its clicked state.
    EXPECT_EQ (button ("l2on").getToggleState(), plain ("l2on") > 0.5f);

    pressUndo();
    EXPECT_EQ (plain ("delta") > 0.5f, before);
    EXPECT_EQ (button ("delta").getToggleState(), before);
}

TEST_F (UndoStepTest, ASoundClickSetsTheLayerAndUndoesAsOneStep)
{
    editor->selectLayer (1);
    giveOneShot (1);
    // Layer 1 starts off, playing its one-shot, on sound 16, and all of this is outside the
    // history.
    setPlain ("l2user", 1.0f);
    setPlain ("l2on", 0.0f);
    setPlain ("l2tex", 16.0f);
    startCleanHistory();

    // One sound click sets the sound, turns the layer on, turns the one-shot off and sets track,
    // all in a single step.
    chooseSound (30);
    EXPECT_FLOAT_EQ (plain ("l2tex"), 30.0f);
    EXPECT_FLOAT_EQ (plain ("l2on"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("l2user"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("l2track"), 1.0f);

    chooseSound (16);
    EXPECT_FLOAT_EQ (plain ("l2tex"), 16.0f);
    EXPECT_FLOAT_EQ (plain ("l2track"), 0.0f);

    // The first undo returns to sound 30 with track 1; the second reverts everything the first
    // click changed.
    pressUndo();
    EXPECT_FLOAT_EQ (plain ("l2tex"), 30.0f);
    EXPECT_FLOAT_EQ (plain ("l2track"), 1.0f);

    pressUndo();
    EXPECT_FLOAT_EQ (plain ("l2tex"), 16.0f);
    EXPECT_FLOAT_EQ (plain ("l2on"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("l2user"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("l2track"), 0.0f);
}

TEST_F (UndoStepTest, AnEnvelopePresetSetsTheSelectedLayer)
{
    editor->selectLayer (2);
    // The preset applies to the selected layer, index 2 (the l3 parameters): it turns on that
    // layer's envelope and sets all four stages, while layer 0 is untouched.
    click (button ("adsrPreset3"));

    EXPECT_FLOAT_EQ (plain ("l3adsr"), 1.0f);
    EXPECT_NEAR (plain ("l3attack"), 120.0f, 0.01f);
    EXPECT_NEAR (plain ("l3decay"), 1200.0f, 0.1f);
    EXPECT_NEAR (plain ("l3sustain"), 70.0f, 0.01f);
    EXPECT_NEAR (plain ("l3release"), 2500.0f, 0.1f);
    EXPECT_FLOAT_EQ (plain ("l1adsr"), 0.0f);

    click (button ("adsrPreset0"));
    EXPECT_NEAR (plain ("l3attack"), 0.1f, 1.0e-4f);

    pressUndo();
    EXPECT_NEAR (plain ("l3attack"), 120.0f, 0.01f);
}

TEST_F (UndoStepTest, ACharacterClickSetsTheSelectedLayersCharacter)
{
    editor->selectLayer (1);
    click (button ("character2"));
    EXPECT_FLOAT_EQ (plain ("l2character"), 2.0f);
    EXPECT_FLOAT_EQ (plain ("l1character"), 0.0f);

    // The character buttons' lights follow the selected layer only after a refresh.
    editor->refresh();
    EXPECT_TRUE (button ("character2").getToggleState());
    EXPECT_FALSE (button ("character0").getToggleState());

    pressUndo();
    EXPECT_FLOAT_EQ (plain ("l2character"), 0.0f);
}

//==============================================================================
// Layer-mode conversion belongs to the gesture's own step.

class OlderProjectUndoTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        makeOlderProject();
        openEditor();
        startCleanHistory();
    }

    // Refreshes first so the undo button's enabled state is current before it is clicked.
    void pressUndo()
    {
        editor->refresh();
        click (button ("undo"));
    }
};

TEST_F (OlderProjectUndoTest, ShadowDragKeepsTheOlderPath)
{
    // A shadow drag is not a gesture that converts an older project.
    drag (slider ("shadow"), 10.0);
    EXPECT_FALSE (layerMode());
}

TEST_F (OlderProjectUndoTest, MixDragConvertsWithinItsStep)
{
    drag (slider ("mix"), 40.0);
    EXPECT_TRUE (layerMode());
    // The converted values 15 and 0 equal the older project's 3 semitones plus one octave of 12.
    EXPECT_FLOAT_EQ (plain ("l1transpose"), 15.0f);
    EXPECT_FLOAT_EQ (plain ("l1oct"), 0.0f);

    // One undo reverts the mix change and the conversion together, because both belong to the same
    // step.
    pressUndo();
    EXPECT_FALSE (layerMode());
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("l1transpose"), 3.0f);
    EXPECT_FLOAT_EQ (plain ("l1oct"), 1.0f);
}

TEST_F (OlderProjectUndoTest, UndoingAConvertingClickDoesNotConvertAgainAndKeepsRedo)
{
    click (button ("gainMatch"));
    EXPECT_TRUE (layerMode());
    EXPECT_FLOAT_EQ (plain ("gainMatch"), 0.0f);

    // Undoing the click restores the older project and must not convert it again on the way back.
    pressUndo();
    EXPECT_FALSE (layerMode());
    EXPECT_FLOAT_EQ (plain ("gainMatch"), 1.0f);
    EXPECT_TRUE (button ("gainMatch").getToggleState());

    editor->refresh();
    EXPECT_TRUE (button ("redo").isEnabled());
    // Redo brings back the click and its conversion together.
    click (button ("redo"));
    EXPECT_TRUE (layerMode());
    EXPECT_FLOAT_EQ (plain ("gainMatch"), 0.0f);
}

TEST_F (OlderProjectUndoTest, CharacterClickConverts)
{
    click (button ("character1"));
    EXPECT_TRUE (layerMode());
}

TEST_F (OlderProjectUndoTest, GlobalSettersNeverConvert)
{
    auto& context = editor->getContext();
    // The step object groups every change made while it lives into one undo step.
    const EditorContext::UndoStep step (context);
    // Global ids that begin with an 'l' as layer ids do.
    context.setParameterValue ("limitOn", 1.0f);
    context.setParameterValue ("limitCeil", -3.0f);
    context.setParameterValue ("limitRelease", 200.0f);
    context.setParameterValue ("satMode", 2.0f);
    EXPECT_FALSE (layerMode());
    EXPECT_FLOAT_EQ (plain ("limitOn"), 1.0f);

    // A layer parameter set through the same setter converts at once.
    context.setParameterValue ("l2track", 1.0f);
    EXPECT_TRUE (layerMode());
}

//==============================================================================
namespace
{
// A left-button event with the framework's default pressure, orientation, rotation and tilt. The
// separate mouse-down position lets the slider measure the drag from where it was pressed.
juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
             &target, &target, now, downPosition, now, 1, dragged };
}

/** A left-button drag across a horizontal slider's track, from one fraction of its width to another. */
void mouseDrag (juce::Slider& target, float from, float to)
{
    // Both points sit at the slider's vertical middle, at the given fractions of its width.
    const auto y = (float) target.getHeight() * 0.5f;
    const juce::Point<float> down ((float) target.getWidth() * from, y), up ((float) target.getWidth() * to, y);

    // Down, one drag and up are delivered straight to the slider, as one complete mouse gesture.
    target.mouseDown (mouseEventAt (target, down, down, false));
    target.mouseDrag (mouseEventAt (target, up, down, true));
    target.mouseUp (mouseEventAt (target, up, down, true));
}
} // namespace

TEST_F (UndoStepTest, MouseDragsOfSlidersAreOneStepEach)
{
    const float mixBefore = plain ("mix");
    const float outputBefore = plain ("output");

    mouseDrag (slider ("mix"), 0.5f, 0.2f);
    const float mixAfter = plain ("mix");
    ASSERT_NE (mixAfter, mixBefore);

    mouseDrag (slider ("output"), 0.2f, 0.4f);
    ASSERT_NE (plain ("output"), outputBefore);

    // Two drags leave two steps: the first undo reverts only the output drag, and the second the
    // mix drag.
    pressUndo();
    EXPECT_FLOAT_EQ (plain ("output"), outputBefore);
    EXPECT_FLOAT_EQ (plain ("mix"), mixAfter);

    pressUndo();
    EXPECT_FLOAT_EQ (plain ("mix"), mixBefore);
}
