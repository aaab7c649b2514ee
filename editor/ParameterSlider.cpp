#include "ParameterSlider.h"
#include "EditorContext.h"

ParameterSlider::ParameterSlider (EditorContext& editorContext, UndoStep undoStep)
    : context (editorContext)
{
    if (undoStep == UndoStep::inLayerMode)
        onDragStart = [this] { context.beginUndoStepInLayerMode(); };
    else
        onDragStart = [this] { context.beginUndoStep(); };
}

ParameterSlider::~ParameterSlider()
{
    attachment.reset();
}

void ParameterSlider::makeRotary (int textBoxWidth)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (textBoxWidth != 0 ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox,
                     false, textBoxWidth, 16);
}

void ParameterSlider::makeLinear()
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::TextBoxRight, false, 64, 18);
}

void ParameterSlider::attach (const juce::String& id)
{
    attachment.reset();
    setComponentID (id);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (context.tree(), id, *this);
}
