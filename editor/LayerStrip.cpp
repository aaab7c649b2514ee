/*
 * Builds the three layer buttons, each with an on/off toggle and a solo toggle laid over it, and
 * writes each layer's number and sound name over its button in paintOverChildren.
 * showSelectedLayer records the lit layer and recolours its solo toggle. refresh sets the ON/OFF
 * texts on every call and repaints a button only when its name changed. A click only reports the
 * layer through onLayerChosen; lighting the button comes from showSelectedLayer.
 */
#include "LayerStrip.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "LayerPlayback.h"
#include "SoundTable.h"
#include "VlLook.h"

LayerStrip::LayerStrip (EditorContext& editorContext)
    : context (editorContext)
{
    for (int i = 0; i < 3; ++i)
    {
        const auto n = juce::String (i + 1);

        auto& layerButton = layerButtons[(size_t) i];
        // Component IDs are zero-based, "layer0" to "layer2", while the visible numbers are
        // one-based.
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
    selectedLayer = layer;

    for (int i = 0; i < 3; ++i)
    {
        layerButtons[(size_t) i].setToggleState (i == layer, juce::dontSendNotification);
        // Repainting the button's area also repaints the text drawn over it, whose colour depends
        // on selectedLayer.
        repaint (layerButtons[(size_t) i].getBounds());

        // A lit layer button has the accent, the solo button's own "on" fill: on it, solo on is
        // drawn in the text colour, so that on and off stay apart.
        auto& solo = *soloButtons[(size_t) i];

        if (i == layer)
            solo.setColour (juce::TextButton::buttonOnColourId, context.look.getTextColour());
        else
            solo.removeColour (juce::TextButton::buttonOnColourId);
    }
}

void LayerStrip::refresh()
{
    for (int i = 0; i < 3; ++i)
    {
        // A raw value above 0.5 counts as on.
        onButtons[(size_t) i]->setButtonText (context.rawValue (parameterId (i, LayerParameter::on)) > 0.5f ? "ON" : "OFF");

        // shownNames start empty, so each button repaints on the first refresh that finds a
        // non-empty name, and afterwards only on a change.
        if (auto name = soundNameOf (i); name != shownNames[(size_t) i])
        {
            shownNames[(size_t) i] = std::move (name);
            repaint (layerButtons[(size_t) i].getBounds());
        }
    }
}

juce::String LayerStrip::soundNameOf (int layer) const
{
    if (playsUserOneShot (context, layer))
        return context.face.getUserSampleName (layer);

    // Clamping keeps the table read in range for any raw value.
    return soundTable[(size_t) clampSoundIndex ((int) context.rawValue (parameterId (layer, LayerParameter::tex)))].displayName;
}

void LayerStrip::paintOverChildren (juce::Graphics& g)
{
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));

    for (int i = 0; i < 3; ++i)
    {
        const auto bounds = layerButtons[(size_t) i].getBounds();

        if (! g.clipRegionIntersects (bounds))
            continue;

        // Dark text on the lit button of the selected layer.
        g.setColour (i == selectedLayer ? juce::Colour (0xff10151a) : context.look.getTextColour());
        // "LAYER n" spans x + 43 to x + 94: right of the on/off toggle (offsets 5 to 43) and left
        // of the solo toggle (from 96).
        g.drawText ("LAYER " + juce::String (i + 1), bounds.getX() + 43, bounds.getY() + 4, 51, 18, juce::Justification::centred);
        // The name fills the lower 22 pixels of the 46-high button on one line, squeezed down to
        // 0.7 of its width before being cut. The max with 0 keeps the sizes non-negative.
        g.drawFittedText (soundNameOf (i), bounds.getX() + 4, bounds.getY() + 24, std::max (bounds.getWidth() - 8, 0),
                          std::max (bounds.getHeight() - 24, 0), juce::Justification::centred, 1, 0.7f);
    }
}

void LayerStrip::resized()
{
    for (int i = 0; i < 3; ++i)
    {
        // Buttons are 122 wide on a 127-pixel pitch, leaving 5-pixel gaps.
        layerButtons[(size_t) i].setBounds (28 + 127 * i, 130, 122, 46);
        onButtons[(size_t) i]->setBounds (33 + 127 * i, 134, 38, 18);
        soloButtons[(size_t) i]->setBounds (124 + 127 * i, 134, 20, 18);
    }
}
