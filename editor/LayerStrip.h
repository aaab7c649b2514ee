#pragma once

#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <array>
#include <functional>
#include <memory>

class EditorContext;

/** The three layer buttons, each with its on/off and solo toggle in front of it and its layer
    number and sound name written over it.
*/
class LayerStrip : public WindowOverlay
{
public:
    explicit LayerStrip (EditorContext& context);

    /** Called with the layer whose button was clicked. */
    std::function<void (int)> onLayerChosen;

    /** Lights the selected layer's button, and marks its solo button to stand out on it. */
    void showSelectedLayer (int layer);
    /** The ON/OFF texts of the three layers; repaints a button whose sound name changed. */
    void refresh();

    /** The name written on layer `layer`'s button: its one-shot's while it plays one, else its sound's. */
    juce::String soundNameOf (int layer) const;

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    EditorContext& context;
    std::array<juce::TextButton, 3> layerButtons;
    std::array<std::unique_ptr<ParameterToggle>, 3> onButtons, soloButtons;
    std::array<juce::String, 3> shownNames;
    int selectedLayer = 0;
};
