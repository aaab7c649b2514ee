/*
 * Wraps a juce::ParameterAttachment: its callback mirrors the parameter into the button silently,
 * while the button listener turns clicks into complete parameter gestures.
 */
#include "ToggleAttachment.h"

ToggleAttachment::ToggleAttachment (juce::RangedAudioParameter& parameter,
                                    juce::Button& buttonToUse,
                                    std::function<void()> actionBeforeClick,
                                    juce::UndoManager* undoManager)
    : button (buttonToUse),
      beforeClick (std::move (actionBeforeClick)),
      attachment (parameter,
                  [this] (float value) { button.setToggleState (value >= 0.5f, juce::dontSendNotification); },
                  undoManager)
{
    // Gives the button the parameter's current value at once; values of 0.5 or more show as on.
    attachment.sendInitialUpdate();
    button.addListener (this);
}

ToggleAttachment::~ToggleAttachment()
{
    button.removeListener (this);
}

void ToggleAttachment::buttonClicked (juce::Button*)
{
    if (beforeClick != nullptr)
        beforeClick();

    attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
