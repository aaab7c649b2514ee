/*
 * Builds the envelope panel from a status-styled toggle, four preset buttons, a row of four knobs
 * and the envelope drawing, all placed in window coordinates. bindLayer points the toggle and
 * knobs at one layer's parameters and repaints the drawing. refresh passes the selected layer's
 * published level to the drawing, and each preset writes five parameters as one undo step.
 */
#include "EnvelopePanel.h"
#include "EditorContext.h"

namespace
{
constexpr std::array<LayerParameter, 4> envelopeParameters { LayerParameter::attack, LayerParameter::decay,
                                                            LayerParameter::sustain, LayerParameter::release };

std::vector<LayerKnobRow::Knob> envelopeKnobs()
{
    const std::array<const char*, 4> captions { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    std::vector<LayerKnobRow::Knob> knobs;

    // Each knob has a caption box above its knob box, 116 pixels to the right of the previous
    // knob, so knob 1 has its caption at x 306 and its knob at x 314.
    for (int i = 0; i < 4; ++i)
        knobs.push_back ({ captions[(size_t) i], envelopeParameters[(size_t) i],
                           { 190 + 116 * i, 548, 108, 16 }, { 198 + 116 * i, 566, 92, 72 } });

    return knobs;
}
} // namespace

EnvelopePanel::EnvelopePanel (EditorContext& editorContext)
    : context (editorContext),
      adsrButton (context, "ADSR", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode),
      knobs (context, envelopeKnobs(), 84, "adsrLabel"),
      drawing (context)
{
    addAndMakeVisible (adsrButton);

    const std::array<const char*, 4> names { "CLICK", "SHORT", "LONG", "PAD" };

    for (size_t i = 0; i < presetButtons.size(); ++i)
    {
        auto& button = presetButtons[i];
        button.setButtonText (names[i]);
        button.setComponentID ("adsrPreset" + juce::String ((int) i));
        // The index is captured by value, so each button applies its own preset.
        button.onClick = [this, i] { applyAdsrPreset ((int) i); };
        addAndMakeVisible (button);
    }

    addAndMakeVisible (knobs);
    addAndMakeVisible (drawing);
}

void EnvelopePanel::refresh (const PublishedReadings& readings)
{
    // The selected layer is held to 0..2, so the index always falls inside the three published
    // levels.
    drawing.refresh (readings.layerLevels[(size_t) juce::jlimit (0, 2, context.selectedLayer)]);
}

void EnvelopePanel::bindLayer (int layer)
{
    adsrButton.attach (parameterId (layer, LayerParameter::adsr));
    knobs.bindLayer (layer);
    drawing.repaint();
}

void EnvelopePanel::applyAdsrPreset (int index)
{
    // The envelope switch and the four values form one undo step, and each per-layer write
    // converts to independent layer processing first.
    const EditorContext::UndoStep step (context);
    context.setParameterValue (context.layerId (LayerParameter::adsr), 1.0f);

    for (size_t k = 0; k < envelopeParameters.size(); ++k)
        context.setParameterValue (context.layerId (envelopeParameters[k]), presetTable[(size_t) index][k]);
}

void EnvelopePanel::resized()
{
    adsrButton.setBounds (28, 558, 142, 24);

    for (int i = 0; i < 4; ++i)
        presetButtons[(size_t) i].setBounds (i % 2 == 0 ? 28 : 102, 588 + 26 * (i / 2), 68, 22);

    // The knob row covers the whole panel, which matches the window-coordinate boxes its knobs
    // were given.
    knobs.setBounds (getLocalBounds());
}
