/*
 * Builds one rotary ParameterSlider and one caption label per knob description, keeping the three
 * vectors index-aligned. bindLayer then attaches every slider to the given layer's parameters, and
 * resized places each slider and caption by the bounds stored in its description.
 */
#include "LayerKnobRow.h"
#include "EditorContext.h"
#include "FontCompat.h"

LayerKnobRow::LayerKnobRow (EditorContext& context, std::vector<Knob> knobsToShow, int textBoxWidth,
                            const juce::String& captionIdPrefix)
    : knobs (std::move (knobsToShow))
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto slider = std::make_unique<ParameterSlider> (context, ParameterSlider::UndoStep::inLayerMode);
        slider->makeRotary (textBoxWidth);
        addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));

        auto caption = std::make_unique<juce::Label>();
        // Caption IDs are the prefix followed by the knob's index, such as "knobLabel0".
        caption->setComponentID (captionIdPrefix + juce::String ((int) i));
        caption->setText (knobs[i].caption, juce::dontSendNotification);
        caption->setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
        caption->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*caption);
        captions.push_back (std::move (caption));
    }
}

void LayerKnobRow::bindLayer (int layer)
{
    // This relies on sliders holding one entry per knob, which the constructor builds in step.
    for (size_t i = 0; i < knobs.size(); ++i)
        sliders[i]->attach (parameterId (layer, knobs[i].parameter));
}

void LayerKnobRow::resized()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        captions[i]->setBounds (knobs[i].captionBounds);
        sliders[i]->setBounds (knobs[i].knobBounds);
    }
}
