#include "LayerStrip.h"
#include "EditorContext.h"

LayerStrip::LayerStrip (EditorContext& editorContext)
    : context (editorContext)
{
    for (int i = 0; i < 3; ++i)
    {
        const auto n = juce::String (i + 1);

        auto& layerButton = layerButtons[(size_t) i];
        layerButton.setComponentID ("layer" + juce::String (i));
        layerButton.onClick = [this, i] { if (onLayerChosen) onLayerChosen (i); };
        addAndMakeVisible (layerButton);

        auto& onButton = onButtons[(size_t) i];
        onButton = std::make_unique<ParameterToggle> (context, juce::String(), ParameterToggle::Style::status,
                                                      ParameterToggle::UndoStep::plain);
        onButton->setTooltip ("Layer " + n + " on / off");
        onButton->attach (parameterId (i, LayerParameter::on));
        addAndMakeVisible (*onButton);

        auto& soloButton = soloButtons[(size_t) i];
        soloButton = std::make_unique<ParameterToggle> (context, "S", ParameterToggle::Style::accent,
                                                        ParameterToggle::UndoStep::plain);
        soloButton->attach (parameterId (i, LayerParameter::solo));
        addAndMakeVisible (*soloButton);
    }
}

void LayerStrip::showSelectedLayer (int layer)
{
    for (int i = 0; i < 3; ++i)
        layerButtons[(size_t) i].setToggleState (i == layer, juce::dontSendNotification);
}

void LayerStrip::refresh()
{
    for (int i = 0; i < 3; ++i)
        onButtons[(size_t) i]->setButtonText (context.rawValue (parameterId (i, LayerParameter::on)) > 0.5f ? "ON" : "OFF");
}

void LayerStrip::resized()
{
    for (int i = 0; i < 3; ++i)
    {
        layerButtons[(size_t) i].setBounds (28 + 127 * i, 130, 122, 46);
        onButtons[(size_t) i]->setBounds (33 + 127 * i, 134, 38, 18);
        soloButtons[(size_t) i]->setBounds (124 + 127 * i, 134, 20, 18);
    }
}
