/*
 * Builds the input and output strip of the layers page as an overlay: edit buttons, four linear
 * sliders, two status toggles, the level meters and the threshold handle, all at fixed
 * coordinates. refresh is the periodic update. It enables undo and redo, forwards readings to the
 * meters, and repaints the pitch readout only when its shown value changes. paint rereads the
 * published values and draws only inside the pitch area. Undo, redo and RND LAYER report a
 * possible sound change through onLayerSoundChanged.
 */
#include "InputOutputPanel.h"
#include "FiniteValues.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "Readouts.h"
#include "VlLook.h"

namespace
{
// The pitch readout's box: refresh repaints just this region, and paint returns early for any
// other region. It must enclose the text positions used in paint.
const juce::Rectangle<int> pitchArea { 754, 324, 336, 20 };
}

InputOutputPanel::InputOutputPanel (EditorContext& editorContext)
    : context (editorContext),
      thresholdSlider (context, ParameterSlider::UndoStep::inLayerMode),
      ghostGateSlider (context, ParameterSlider::UndoStep::inLayerMode),
      mixSlider (context, ParameterSlider::UndoStep::inLayerMode),
      outputSlider (context, ParameterSlider::UndoStep::inLayerMode),
      gainMatchButton (context, "GAIN MATCH", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode),
      shadowSoloButton (context, "SHADOW SOLO", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode),
      thresholdHandle (context),
      meters (context, thresholdHandle)
{
    undoButton.setComponentID ("undo");
    redoButton.setComponentID ("redo");
    varyLayerButton.setComponentID ("varyLayer");
    randomLayerButton.setComponentID ("randomLayer");
    varyLayerButton.setTooltip ("Vary only the selected layer");
    randomLayerButton.setTooltip ("Randomise only the selected layer");

    // A step undone or redone may bring back another sound for the selected layer.
    undoButton.onClick = [this] { context.undo(); layerSoundChanged(); };
    redoButton.onClick = [this] { context.redo(); layerSoundChanged(); };
    // VARY LAYER passes true to randomiseLayer and does not report a sound change; RND LAYER
    // passes false and does. Each wraps its change in one undo step.
    varyLayerButton.onClick = [this]
    {
        context.asUndoStep ([this] { context.face.randomiseLayer (true, context.selectedLayer); });
    };
    randomLayerButton.onClick = [this]
    {
        context.asUndoStep ([this] { context.face.randomiseLayer (false, context.selectedLayer); });
        layerSoundChanged();
    };

    for (auto* button : { &undoButton, &redoButton, &varyLayerButton, &randomLayerButton })
        addAndMakeVisible (*button);

    const std::pair<ParameterSlider*, const char*> sliders[] { { &thresholdSlider, "threshold" },
                                                               { &ghostGateSlider, "ghostGate" },
                                                               { &mixSlider, "mix" },
                                                               { &outputSlider, "output" } };
    // Each slider is made linear before it is attached to the parameter paired with it above.
    for (auto [slider, id] : sliders)
    {
        slider->makeLinear();
        slider->attach (id);
        addAndMakeVisible (*slider);
    }

    thresholdSlider.setTooltip ("Raise to ignore quiet bleed. The white line on IN is this threshold.");
    ghostGateSlider.setTooltip ("Ghost Gate: ignores hits much quieter than your main hits (kick tails, bleed, ghost notes) without raising the threshold. Off = every hit above the threshold counts.");

    gainMatchButton.attach ("gainMatch");
    // SHADOW SOLO drives the parameter whose ID is "delta".
    shadowSoloButton.attach ("delta");
    addAndMakeVisible (gainMatchButton);
    addAndMakeVisible (shadowSoloButton);

    addAndMakeVisible (meters);
    addAndMakeVisible (thresholdHandle);
    // Dragging the handle repaints the meters, so the threshold line drawn on IN follows the drag.
    thresholdHandle.onDragChanged = [this] { meters.repaint(); };
}

void InputOutputPanel::layerSoundChanged()
{
    if (onLayerSoundChanged)
        onLayerSoundChanged();
}

void InputOutputPanel::refresh (const PublishedReadings& readings)
{
    const auto [canUndo, canRedo] = context.undoAvailability();
    undoButton.setEnabled (canUndo);
    redoButton.setEnabled (canRedo);

    meters.refresh (readings);

    // A non-finite pitch becomes 0; NaN never equals itself, so it would otherwise trigger a
    // repaint on every call.
    const auto hz = finiteOrZero (readings.pitchHz);
    const bool midi = readings.midiNote >= 0;

    // shownPitchHz starts at -1, so the first refresh repaints even for a reading of 0.
    if (hz != shownPitchHz || midi != shownMidi)
    {
        shownPitchHz = hz;
        shownMidi = midi;
        repaint (pitchArea);
    }
}

void InputOutputPanel::paint (juce::Graphics& g)
{
    // Only the pitch readout is painted here; the children draw everything else.
    if (! g.clipRegionIntersects (pitchArea))
        return;

    // The values are read afresh, so the text shows the latest reading rather than the one refresh
    // compared.
    const auto readings = context.face.readPublishedValues();
    const bool midi = readings.midiNote >= 0;
    const auto& look = context.look;

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    // The 64-wide source label sits at x 754 and the readout starts at 820, both inside pitchArea.
    g.drawText (midi ? "MIDI" : "TRACK", 754, 324, 64, 20, juce::Justification::centredLeft);

    g.setColour (midi ? look.getAccentColour() : look.getSecondaryTextColour());
    g.setFont (look.getDisplayFont (12.0f));
    g.drawText (pitchReadoutText (readings.pitchHz, midi), 820, 324, 270, 20, juce::Justification::centredLeft);
}

void InputOutputPanel::resized()
{
    // Bounds are fixed positions on the full page, since LayersPage stretches each panel to the
    // page's bounds.
    undoButton.setBounds (754, 132, 165, 26);
    redoButton.setBounds (925, 132, 165, 26);
    varyLayerButton.setBounds (754, 164, 165, 26);
    randomLayerButton.setBounds (925, 164, 165, 26);
    thresholdSlider.setBounds (820, 260, 270, 24);
    ghostGateSlider.setBounds (820, 290, 270, 24);
    mixSlider.setBounds (820, 356, 270, 24);
    outputSlider.setBounds (820, 388, 270, 24);
    gainMatchButton.setBounds (754, 442, 164, 28);
    shadowSoloButton.setBounds (926, 442, 164, 28);
}
