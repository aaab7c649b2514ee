// Typing into a slider's value box, as a user does: the box's text editor, its text, then Return.
#include "EditorFixture.h"

#include <cmath>

namespace
{
class TypedValue : public EditorFixture
{
protected:
    /** Opens `target`'s value box, types `text` into it and presses Return. */
    static void type (juce::Slider& target, const juce::String& text)
    {
        target.showTextBox();
        juce::TextEditor* box = nullptr;

        for (auto* child : target.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                box = label->getCurrentTextEditor();

        ASSERT_NE (box, nullptr) << target.getComponentID();
        box->selectAll();
        box->insertTextAtCaret (text);
        box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    /** The text the slider's value box shows. */
    static juce::String boxText (juce::Slider& target)
    {
        for (auto* child : target.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();

        return {};
    }

    /** Runs the message loop a bounded number of times and counts the slider's value messages:
        a slider that keeps posting a value it can never settle on shows up as one per pass. */
    static int valueMessagesWhileDispatching (juce::Slider& target)
    {
        struct Count : juce::Value::Listener
        {
            void valueChanged (juce::Value&) override { ++messages; }
            int messages = 0;
        } count;

        target.getValueObject().addListener (&count);

        for (int pass = 0; pass < 20; ++pass)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        target.getValueObject().removeListener (&count);
        return count.messages;
    }
};
} // namespace

TEST_F (TypedValue, TextWithoutAFiniteNumberLeavesTheParameterAndItsBoxAsTheyWere)
{
    setPlain ("mix", 70.0f);
    setPlain ("threshold", -30.0f);
    setPlain ("l1attack", 12.0f);
    openEditor();

    for (const auto* id : { "mix", "threshold", "l1attack" })
    {
        auto& target = slider (id);
        valueMessagesWhileDispatching (target); // what opening the window posted
        const auto before = plain (id);
        const auto shown = boxText (target);

        for (const auto* text : { "nan", "-nan", "inf dB", "", "abc" })
        {
            SCOPED_TRACE (juce::String (id) + " <- '" + text + "'");
            type (target, text);

            EXPECT_EQ (valueMessagesWhileDispatching (target), 0);
            EXPECT_EQ (plain (id), before);
            EXPECT_TRUE (std::isfinite (target.getValue()));
            EXPECT_EQ (boxText (target), shown);
            EXPECT_NE (target.createComponentSnapshot (target.getLocalBounds()).getWidth(), 0);
        }
    }
}

TEST_F (TypedValue, ANumberWithAUnitOrBeyondTheRangeIsTaken)
{
    openEditor();
    struct Case { const char* id; const char* text; float value; };

    for (const auto c : { Case { "mix", "50 %", 50.0f }, Case { "output", "-6 dB", -6.0f },
                          Case { "l1attack", "2.5 ms", 2.5f }, Case { "mix", "1e308", 100.0f } })
    {
        SCOPED_TRACE (juce::String (c.id) + " <- '" + c.text + "'");
        type (slider (c.id), c.text);
        valueMessagesWhileDispatching (slider (c.id));
        EXPECT_NEAR (plain (c.id), c.value, 1.0e-3f);
    }
}
