/*
 * Helpers that give sliders and buttons the editor's shared setup: a linear slider's style and
 * value box, a parameter attachment under the parameter's own id, and the property that marks a
 * status toggle.
 */
#include "PageControls.h"

void setUpLinearSlider (juce::Component& parent, juce::Slider& slider, std::function<void()> dragStart)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 64, 18);
    slider.onDragStart = std::move (dragStart);
    parent.addAndMakeVisible (slider);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::Slider& slider)
{
    // The component id is set to the parameter id so the slider can be found by that id.
    slider.setComponentID (parameterId);
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, slider);
}

void makeStatusToggle (juce::Button& button)
{
    button.setClickingTogglesState (true);
    // The "status" property is what marks this button as a status toggle when it is drawn.
    button.getProperties().set ("status", true);
}
