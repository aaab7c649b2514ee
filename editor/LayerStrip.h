#pragma once

#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <array>
#include <functional>
#include <memory>

class EditorContext;

/** The three layer buttons, each with its on/off and solo toggle in front of it. */
class LayerStrip : public WindowOverlay
{
public:
    explicit LayerStrip (EditorContext& context);

    /** Called with the layer whose button was clicked. */
    std::function<void (int)> onLayerChosen;

    /** Lights the selected layer's button. */
    void showSelectedLayer (int layer);
    /** The ON/OFF texts of the three layers. */
    void refresh();

    void resized() override;

private:
    EditorContext& context;
    std::array<juce::TextButton, 3> layerButtons;
    std::array<std::unique_ptr<ParameterToggle>, 3> onButtons, soloButtons;
};
