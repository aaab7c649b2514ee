/*
 * A text button bound to one boolean parameter through a ToggleAttachment. Each user click opens
 * an undo step, converts to layer mode when asked to, and then commits the button's new state to
 * the parameter.
 */
#include "ParameterToggle.h"
#include "EditorContext.h"

ParameterToggle::ParameterToggle (EditorContext& editorContext, const juce::String& buttonText, Style style, UndoStep step)
    : juce::TextButton (buttonText), context (editorContext), undoStep (step)
{
    setClickingTogglesState (true);

    if (style == Style::status)
        getProperties().set ("status", true);

    onClick = [this] { clickedByUser(); };
}

ParameterToggle::~ParameterToggle()
{
    attachment.reset();
}

void ParameterToggle::attach (const juce::String& id)
{
    attachment.reset();
    setComponentID (id);

    // An unknown id leaves the button unbound; clicks then only flip the button and open an empty
    // step.
    if (auto* parameter = context.tree().getParameter (id))
        attachment = std::make_unique<ToggleAttachment> (*parameter, *this);
}

void ParameterToggle::clickedByUser()
{
    // The layer-mode conversion and the parameter commit both fall inside this one step.
    const EditorContext::UndoStep step (context);

    if (undoStep == UndoStep::inLayerMode)
        context.face.convertToLayerMode();

    if (attachment != nullptr)
        attachment->commitButtonState();
}
