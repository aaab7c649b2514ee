/*
 * Tests the handle over the input meter that sets the threshold: which window positions a press
 * reaches it at, the level each x maps to, and that every drag is one change gesture and one undo
 * step however it ends. The fixture shows the window so hit-testing works, starts from -20 dB with
 * an empty history, and counts the threshold's gestures through a processor listener. Presses are
 * routed like real mouse input: to whatever component lies under the point, with drags and
 * releases then going to that same component.
 */
#include "ProcessorTestAccess.h"
#include "EditorFixture.h"

#include "ThresholdHandle.h"

#include <optional>

// The threshold handle over the IN meter: where a press lands, what it sets, and that each drag
// is one undo step inside exactly one change gesture, however it ends.

namespace
{
/** Counts the change gestures of one parameter. */
struct GestureCount : juce::AudioProcessorListener
{
    // Counts only gestures for this index; any other parameter's gestures are ignored.
    explicit GestureCount (int index) : parameterIndex (index) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // The comparison adds 1 for the watched parameter and 0 for any other.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override   { begun += index == parameterIndex; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override     { ended += index == parameterIndex; }

    int parameterIndex;
    int begun = 0, ended = 0;
};
} // namespace

class ThresholdHandleTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Without being visible the window's components are not hit, and a press would find
        // nothing.
        openEditor().setVisible (true);   // the mouse finds only what is shown
        setPlain ("threshold", -20.0f);
        startCleanHistory();
        // Added after SetUp's own setPlain, so that change is not counted; TearDown removes the
        // listener before the fixture is destroyed.
        processor.addListener (&gestures);
    }

    void TearDown() override
    {
        processor.removeListener (&gestures);
    }

    /** A mouse event at window position (x, y) for `target`, as the framework would deliver it. */
    juce::MouseEvent eventAt (juce::Component& target, int x, int y) const
    {
        // Converts window coordinates to the target's local space, as the framework does before
        // delivering an event.
        const auto position = target.getLocalPoint (editor.get(), juce::Point<float> ((float) x, (float) y));
        const auto now = juce::Time::getCurrentTime();
        // Pressure 1, no modifiers, the current position doubling as the mouse-down position, one
        // click and not yet dragged.
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &target, &target, now, position, now, 1, false };
    }

    /** A press where the window has it: on whatever component lies under the mouse. */
    void press (int x, int y)
    {
        // The topmost component at the point receives the press, so the handle only gets it where
        // it actually covers the window.
        pressed = editor->getComponentAt (x, y);
        ASSERT_NE (pressed, nullptr);
        // An ASSERT failure above returns only from this helper; the test body still runs on.
        pressed->mouseDown (eventAt (*pressed, x, y));
    }

    /** Drags and releases go to the pressed component, wherever the mouse is. */
    void dragTo (int x, int y)    { pressed->mouseDrag (eventAt (*pressed, x, y)); }
    void release (int x, int y)   { pressed->mouseUp (eventAt (*pressed, x, y)); }

    bool canUndo()                { return editor->getContext().undoAvailability().first; }

    // The parameter's index is looked up once, when the fixture is built, before SetUp attaches
    // the listener.
    GestureCount gestures { processor.getParameterTree().getParameter ("threshold")->getParameterIndex() };
    juce::Component* pressed = nullptr;
};

TEST_F (ThresholdHandleTest, APressSetsTheLevelUnderTheMouseOnlyInsideTheHandleOnTheLayersPage)
{
    struct Case
    {
        int page, x, y;
        std::optional<float> db;   // none: nothing changes
    };

    // The handle maps x to dB = (x - 800) * 60 / 290 - 60 and takes presses only for x from 796 to
    // 1093 and y from 204 to 229. For example, x = 945 gives 145 * 60 / 290 - 60 = -30. Results
    // are held to the range -60 to -6, and presses on other pages miss it.
    const Case cases[] {
        { 0, 900, 210, 100.0f * 60.0f / 290.0f - 60.0f },
        { 0, 945, 215, -30.0f },
        { 0, 800, 220, -60.0f },
        { 0, 796, 215, -60.0f },     // -60.83 dB held at the range's end
        { 0, 1060, 204, 260.0f * 60.0f / 290.0f - 60.0f },
        { 0, 1093, 229, -6.0f },     // beyond -6 dB held at the parameter's top
        { 0, 900, 203, {} },
        { 0, 900, 230, {} },
        { 0, 795, 215, {} },
        { 0, 1094, 215, {} },
        { 1, 900, 210, {} },
        { 2, 900, 210, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.page) + ": " + juce::String (c.x) + ", " + juce::String (c.y));
        editor->setPage (c.page);
        // Each case restarts from -20 dB with an empty history. Because the listener's counts
        // accumulate across cases, gestures are compared with the count taken before the press.
        setPlain ("threshold", -20.0f);
        startCleanHistory();
        const auto gesturesBefore = gestures.begun;

        press (c.x, c.y);
        release (c.x, c.y);

        if (c.db.has_value())
        {
            EXPECT_NEAR (plain ("threshold"), *c.db, 1.0e-3f);
            EXPECT_EQ (gestures.begun, gesturesBefore + 1);
            EXPECT_EQ (gestures.ended, gestures.begun);
            EXPECT_TRUE (canUndo());
        }
        else
        {
            EXPECT_FLOAT_EQ (plain ("threshold"), -20.0f);
            EXPECT_EQ (gestures.begun, gesturesBefore);
            EXPECT_FALSE (canUndo());
        }
    }
}

TEST_F (ThresholdHandleTest, TheMappingPutsTheMarkerUnderTheMouse)
{
    // From the same formula, x = 1061 gives 261 * 60 / 290 - 60 = -6 exactly. Positions far
    // outside the handle are held at the ends of the range.
    EXPECT_FLOAT_EQ (ThresholdHandle::thresholdForX (800.0f), -60.0f);
    EXPECT_FLOAT_EQ (ThresholdHandle::thresholdForX (945.0f), -30.0f);
    EXPECT_FLOAT_EQ (ThresholdHandle::thresholdForX (1061.0f), -6.0f);
    EXPECT_FLOAT_EQ (ThresholdHandle::thresholdForX (0.0f), -60.0f);
    EXPECT_FLOAT_EQ (ThresholdHandle::thresholdForX (5000.0f), -6.0f);
}

TEST_F (ThresholdHandleTest, ADragFollowsTheMouseBeyondTheMeterAndUndoesAsOneStep)
{
    // The mix step is wiped from history right after, so undo below can only reach the threshold
    // drag and must leave mix at 40.
    drag (slider ("mix"), 40.0);
    startCleanHistory();

    press (900, 210);
    // Once pressed, the drag keeps following the mouse outside the handle and the window, held at
    // -6 on one side and -60 on the other.
    dragTo (1200, 300);
    EXPECT_FLOAT_EQ (plain ("threshold"), -6.0f);
    dragTo (0, 0);
    EXPECT_FLOAT_EQ (plain ("threshold"), -60.0f);
    dragTo (945, 215);
    EXPECT_NEAR (plain ("threshold"), -30.0f, 1.0e-4f);
    // A release far from the handle still ends the one gesture.
    release (20, 700);

    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);

    editor->getContext().undo();
    EXPECT_FLOAT_EQ (plain ("threshold"), -20.0f);
    EXPECT_FLOAT_EQ (plain ("mix"), 40.0f);
    // With the mix step gone, nothing is left after one undo only if the whole drag was recorded
    // as a single step.
    EXPECT_FALSE (canUndo()) << "the whole drag was one step";
}

TEST_F (ThresholdHandleTest, ClosingTheWindowMidDragEndsTheGesture)
{
    press (900, 210);
    dragTo (950, 210);
    ASSERT_EQ (gestures.begun, 1);

    // Destroying the window while the mouse is held down must close the open gesture.
    closeEditor();
    EXPECT_EQ (gestures.ended, 1);
}

TEST_F (ThresholdHandleTest, ASecondPressDuringADragJoinsIt)
{
    press (900, 210);
    // A second mouseDown during the drag moves the value to the new x but opens no new gesture.
    pressed->mouseDown (eventAt (*pressed, 1000, 212));
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_NEAR (plain ("threshold"), ThresholdHandle::thresholdForX (1000.0f), 1.0e-3f);

    release (1000, 212);
    // The second release must not end a gesture that is already closed.
    release (1000, 212);
    EXPECT_EQ (gestures.ended, 1);

    editor->getContext().undo();
    EXPECT_FLOAT_EQ (plain ("threshold"), -20.0f);
}

TEST_F (ThresholdHandleTest, TheHandleShowsTheSidewaysCursorOnlyOnTheLayersPage)
{
    const juce::MouseCursor sideways (juce::MouseCursor::LeftRightResizeCursor);

    // Inside the handle's y range the cursor is sideways; at y 240, below that range, it is not.
    EXPECT_TRUE (editor->getComponentAt (900, 210)->getMouseCursor() == sideways);
    EXPECT_FALSE (editor->getComponentAt (900, 240)->getMouseCursor() == sideways);

    editor->setPage (1);
    EXPECT_FALSE (editor->getComponentAt (900, 210)->getMouseCursor() == sideways);
}
