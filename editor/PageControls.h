#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** A horizontal slider with its editable value box on the right (64 by 18), running
    `dragStart` when the user starts a drag, shown in `parent`.
*/
void setUpLinearSlider (juce::Component& parent, juce::Slider& slider, std::function<void()> dragStart);

/** Binds a slider to a parameter, taking the parameter's id as its component id. */
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::Slider& slider);

/** Makes a button an on/off status toggle, drawn green when on and red when off. */
void makeStatusToggle (juce::Button& button);
