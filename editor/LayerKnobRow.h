#pragma once

#include "ParameterSlider.h"
#include "ParameterTable.h"
#include "WindowOverlay.h"

#include <memory>
#include <vector>

class EditorContext;

/** A row of captioned rotary knobs bound to parameters of the selected layer. */
class LayerKnobRow : public WindowOverlay
{
public:
    struct Knob
    {
        const char* caption;
        LayerParameter parameter;
        juce::Rectangle<int> captionBounds;
        juce::Rectangle<int> knobBounds;
    };

    /** The knobs' value boxes are `textBoxWidth` wide; each drag converts to layer mode. */
    LayerKnobRow (EditorContext& context, std::vector<Knob> knobs, int textBoxWidth, const juce::String& captionIdPrefix);

    /** Binds every knob to its parameter of `layer`. */
    void bindLayer (int layer);

    void resized() override;

private:
    std::vector<Knob> knobs;
    std::vector<std::unique_ptr<ParameterSlider>> sliders;
    std::vector<std::unique_ptr<juce::Label>> captions;
};
