#include "ToggleAttachment.h"

ToggleAttachment::ToggleAttachment (juce::RangedAudioParameter& parameter, juce::Button& buttonToBind)
    : button (buttonToBind),
      attachment (parameter, [this] (float value) { button.setToggleState (value >= 0.5f, juce::dontSendNotification); })
{
    attachment.sendInitialUpdate();
}

void ToggleAttachment::commitButtonState()
{
    attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
