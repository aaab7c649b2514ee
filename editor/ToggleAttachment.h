#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Binds a toggle button to a boolean parameter.

    Parameter changes (from the host, undo, A/B, a restored state) only set the button's toggle
    state, without notification, so they never run the button's click action. The button's owner
    calls commitButtonState from its click action to set the parameter.
*/
class ToggleAttachment
{
public:
    ToggleAttachment (juce::RangedAudioParameter& parameter, juce::Button& button);

    /** Sets the parameter to the button's toggle state as one complete change gesture. */
    void commitButtonState();

private:
    juce::Button& button;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (ToggleAttachment)
};
