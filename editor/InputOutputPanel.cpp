#include "InputOutputPanel.h"
#include "EditorContext.h"

InputOutputPanel::InputOutputPanel (EditorContext& editorContext)
    : context (editorContext),
      thresholdSlider (context, ParameterSlider::UndoStep::inLayerMode),
      ghostGateSlider (context, ParameterSlider::UndoStep::inLayerMode),
      mixSlider (context, ParameterSlider::UndoStep::inLayerMode),
      outputSlider (context, ParameterSlider::UndoStep::inLayerMode),
      gainMatchButton (context, "GAIN MATCH", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode),
      shadowSoloButton (context, "SHADOW SOLO", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode)
{
    undoButton.setComponentID ("undo");
    redoButton.setComponentID ("redo");
    varyLayerButton.setComponentID ("varyLayer");
    randomLayerButton.setComponentID ("randomLayer");
    varyLayerButton.setTooltip ("Vary only the selected layer");
    randomLayerButton.setTooltip ("Randomise only the selected layer");

    undoButton.onClick = [this] { context.undo(); };
    redoButton.onClick = [this] { context.redo(); };
    varyLayerButton.onClick = [this]
    {
        context.flushPendingChanges();
        context.face.randomiseLayer (true, context.selectedLayer);
    };
    randomLayerButton.onClick = [this]
    {
        context.flushPendingChanges();
        context.face.randomiseLayer (false, context.selectedLayer);

        if (onLayerSoundChanged)
            onLayerSoundChanged();
    };

    for (auto* button : { &undoButton, &redoButton, &varyLayerButton, &randomLayerButton })
        addAndMakeVisible (*button);

    const std::pair<ParameterSlider*, const char*> sliders[] { { &thresholdSlider, "threshold" },
                                                               { &ghostGateSlider, "ghostGate" },
                                                               { &mixSlider, "mix" },
                                                               { &outputSlider, "output" } };
    for (auto [slider, id] : sliders)
    {
        slider->makeLinear();
        slider->attach (id);
        addAndMakeVisible (*slider);
    }

    thresholdSlider.setTooltip ("Raise to ignore quiet bleed. The white line on IN is this threshold.");
    ghostGateSlider.setTooltip ("Ghost Gate: ignores hits much quieter than your main hits (kick tails, bleed, ghost notes) without raising the threshold. Off = every hit above the threshold counts.");

    gainMatchButton.attach ("gainMatch");
    shadowSoloButton.attach ("delta");
    addAndMakeVisible (gainMatchButton);
    addAndMakeVisible (shadowSoloButton);
}

void InputOutputPanel::refresh()
{
    const auto [canUndo, canRedo] = context.undoAvailability();
    undoButton.setEnabled (canUndo);
    redoButton.setEnabled (canRedo);
}

void InputOutputPanel::resized()
{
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
