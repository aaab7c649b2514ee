#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Binds an on/off button to a parameter without ever clicking the button itself.

    Parameter changes (automation, undo, presets) only set the button's toggle state, without
    notification, so no click action runs. A user click first runs `beforeClick` (which opens
    the undo step) and then sets the parameter as one complete change gesture.
*/
class ToggleAttachment : private juce::Button::Listener
{
public:
    ToggleAttachment (juce::RangedAudioParameter& parameter,
                      juce::Button& button,
                      std::function<void()> beforeClick,
                      juce::UndoManager* undoManager = nullptr);
    ~ToggleAttachment() override;

private:
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    std::function<void()> beforeClick;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (ToggleAttachment)
};
