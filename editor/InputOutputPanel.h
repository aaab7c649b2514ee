#pragma once

#include "LevelMeters.h"
#include "ParameterSlider.h"
#include "ParameterToggle.h"
#include "ThresholdHandle.h"
#include "WindowOverlay.h"

#include <functional>

class EditorContext;

/** The edit buttons (undo, redo, layer variation) and the input and output strip: the level
    meters with the threshold handle, the live pitch, threshold, ghost gate, mix, output, gain
    match and shadow solo.
*/
class InputOutputPanel : public WindowOverlay
{
public:
    explicit InputOutputPanel (EditorContext& context);

    /** Called after RND LAYER, UNDO or REDO, which may change the selected layer's sound. */
    std::function<void()> onLayerSoundChanged;

    /** Enables UNDO and REDO while there is a step to act on, and repaints the meters and the
        pitch readout when their readings changed.
    */
    void refresh (const PublishedReadings& readings);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void layerSoundChanged();

    EditorContext& context;
    juce::TextButton undoButton { "UNDO" }, redoButton { "REDO" };
    juce::TextButton varyLayerButton { "VARY LAYER" }, randomLayerButton { "RND LAYER" };
    ParameterSlider thresholdSlider, ghostGateSlider, mixSlider, outputSlider;
    ParameterToggle gainMatchButton, shadowSoloButton;
    ThresholdHandle thresholdHandle;
    LevelMeters meters;
    float shownPitchHz = -1.0f;
    bool shownMidi = false;
};
