#pragma once

#include "ParameterSlider.h"
#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <functional>

class EditorContext;

/** The edit buttons (undo, redo, layer variation) and the input and output strip: threshold,
    ghost gate, mix, output, gain match and shadow solo.
*/
class InputOutputPanel : public WindowOverlay
{
public:
    explicit InputOutputPanel (EditorContext& context);

    /** Called after RND LAYER drew the selected layer a new sound. */
    std::function<void()> onLayerSoundChanged;

    /** Enables UNDO and REDO while there is a step to act on. */
    void refresh();

    void resized() override;

private:
    EditorContext& context;
    juce::TextButton undoButton { "UNDO" }, redoButton { "REDO" };
    juce::TextButton varyLayerButton { "VARY LAYER" }, randomLayerButton { "RND LAYER" };
    ParameterSlider thresholdSlider, ghostGateSlider, mixSlider, outputSlider;
    ParameterToggle gainMatchButton, shadowSoloButton;
};
