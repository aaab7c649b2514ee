/*
 * Runs the shadow panel: a rotary knob bound to "shadow" with its rounded value drawn over it,
 * three character buttons for the selected layer, and a two-line tuning readout built from that
 * layer's parameters and the tracked pitch. refresh compares the knob text and the tuning readout
 * with what was last shown and repaints only the knob or the tuning area when they differ.
 * paintOverChildren draws both texts on top of the child components.
 */
#include "ShadowPanel.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "VlLook.h"

#include <cmath>

namespace
{
// Holds the tuning readout's two text lines: the pitch at y = 376, 22 px high, and the source at y
// = 398, 18 px high, together filling these 40 px.
const juce::Rectangle<int> tuningArea { 442, 376, 270, 40 };
}

ShadowPanel::ShadowPanel (EditorContext& editorContext)
    : context (editorContext),
      shadowKnob (context, ParameterSlider::UndoStep::plain)
{
    shadowKnob.makeRotary (0);
    shadowKnob.attach ("shadow");
    addAndMakeVisible (shadowKnob);

    const std::array<const char*, 3> names { "VELVET", "CRISP", "HAZE" };

    for (size_t i = 0; i < characterButtons.size(); ++i)
    {
        auto& button = characterButtons[i];
        button.setButtonText (names[i]);
        button.setComponentID ("character" + juce::String ((int) i));
        // Button i writes character value i, so the order of the buttons sets the value each one
        // stands for.
        button.onClick = [this, i] { chooseCharacter ((int) i); };
        addAndMakeVisible (button);
    }
}

void ShadowPanel::refresh (const PublishedReadings& readings)
{
    // The raw value is truncated to int; a value outside 0..2 lights no button.
    const int character = (int) context.rawValue (context.layerId (LayerParameter::character));

    for (size_t i = 0; i < characterButtons.size(); ++i)
        characterButtons[i].setToggleState ((int) i == character, juce::dontSendNotification);

    // Because the text is compared, a shadow change that rounds to the same whole number causes no
    // repaint.
    if (const auto text = shadowText(); text != shownShadow)
    {
        shownShadow = text;
        shadowKnob.repaint();
    }

    const auto tuning = currentTuning (readings.pitchHz);

    if (tuning.pitch != shownTuning.pitch || tuning.source != shownTuning.source)
    {
        shownTuning = tuning;
        repaint (tuningArea);
    }
}

juce::String ShadowPanel::shadowText() const
{
    return juce::String ((int) std::nearbyint (context.rawValue ("shadow")));
}

TuningReadout ShadowPanel::currentTuning (float pitchHz) const
{
    LayerTuning tuning;
    tuning.tex = context.rawValue (context.layerId (LayerParameter::tex));
    tuning.user = context.rawValue (context.layerId (LayerParameter::user));
    tuning.track = context.rawValue (context.layerId (LayerParameter::track));
    tuning.root = context.rawValue (context.layerId (LayerParameter::root));
    tuning.transpose = context.rawValue (context.layerId (LayerParameter::transpose));
    tuning.fine = context.rawValue (context.layerId (LayerParameter::fine));
    tuning.oct = context.rawValue (context.layerId (LayerParameter::oct));
    return tuningReadout (context.selectedLayer, tuning, pitchHz);
}

void ShadowPanel::paintOverChildren (juce::Graphics& g)
{
    const auto& look = context.look;
    const auto knob = shadowKnob.getBounds();
    // Centres a 140 px text box on the knob: with the knob 224 px wide at x = 466, x = 466 + 42 =
    // 508.
    const int x = knob.getX() + (knob.getWidth() - 140) / 2;

    if (g.clipRegionIntersects (knob))
    {
        g.setColour (look.getTextColour());
        g.setFont (look.getDisplayFont (32.0f));
        g.drawText (shadowText(), x, knob.getY() + (knob.getHeight() - 42) / 2 - 6, 140, 42, juce::Justification::centred);

        g.setColour (look.getDimTextColour());
        g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
        g.drawText ("SHADOW", x, knob.getY() + (knob.getHeight() - 16) / 2 + 23, 140, 16, juce::Justification::centred);
    }

    if (g.clipRegionIntersects (tuningArea))
    {
        // Fresh readings are read here rather than the ones refresh compared, so a paint between
        // ticks shows current values.
        const auto tuning = currentTuning (context.face.readPublishedValues().pitchHz);

        g.setColour (look.getAccentColour());
        g.setFont (look.getDisplayFont (13.0f));
        g.drawText (tuning.pitch, 442, 376, 270, 22, juce::Justification::centred);

        g.setColour (look.getDimTextColour());
        g.setFont (fontcompat::makeFont (10.0f));
        g.drawText (tuning.source, 442, 398, 270, 18, juce::Justification::centred);
    }
}

void ShadowPanel::chooseCharacter (int character)
{
    // The parameter change below is made while this EditorContext::UndoStep object is alive.
    const EditorContext::UndoStep step (context);
    context.setParameterValue (context.layerId (LayerParameter::character), (float) character);
}

void ShadowPanel::resized()
{
    shadowKnob.setBounds (466, 142, 224, 224);

    // The buttons are 84 px wide on a 90 px pitch, starting at x = 442, 532 and 622.
    for (size_t i = 0; i < characterButtons.size(); ++i)
        characterButtons[i].setBounds (442 + 90 * (int) i, 448, 84, 28);
}
