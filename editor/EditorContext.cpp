/*
 * Shares the face, look and status among the window's panels and routes each user edit through the
 * face's edit history. UndoStep opens a command when built and closes it when destroyed,
 * asUndoStep wraps an action in one, and the gesture calls bracket a drag. setParameterValue
 * changes a parameter only inside a host change gesture and leaves the undo grouping to its
 * caller.
 */
#include "EditorContext.h"

EditorContext::EditorContext (EditorFace& editorFace, VlLook& editorLook)
    : face (editorFace), look (editorLook)
{
}

juce::String EditorContext::layerId (LayerParameter parameter) const
{
    return parameterId (selectedLayer, parameter);
}

float EditorContext::rawValue (const juce::String& id) const
{
    // An id the tree does not know gives a null pointer, and the value falls back to 0.
    if (auto* value = tree().getRawParameterValue (id))
        return value->load();

    return 0.0f;
}

EditorContext::UndoStep::UndoStep (EditorContext& context)
    : history (context.history())
{
    history.beginCommand();
}

EditorContext::UndoStep::~UndoStep()
{
    history.endCommand();
}

void EditorContext::asUndoStep (const std::function<void()>& action)
{
    const UndoStep step (*this);
    action();
}

void EditorContext::beginGestureStep (const juce::String& id, bool inLayerMode, bool joinLastStep)
{
    history().beginGesture (id, joinLastStep);

    // The conversion to layer mode runs after the gesture has begun, as a command of its own
    // inside it.
    if (inLayerMode)
        asUndoStep ([this] { face.convertToLayerMode(); });
}

void EditorContext::endGestureStep (const juce::String& id)
{
    history().endGesture (id);
}

void EditorContext::undo()
{
    history().undo();
}

void EditorContext::redo()
{
    history().redo();
}

std::pair<bool, bool> EditorContext::undoAvailability() const
{
    return { history().canUndo(), history().canRedo() };
}

void EditorContext::setParameterValue (const juce::String& id, float value)
{
    if (isLayerParameterId (id))
        face.convertToLayerMode();

    auto* parameter = tree().getParameter (id);

    if (parameter == nullptr)
        return;

    // The begin and end calls around the single change let the host record it as one edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

void EditorContext::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    // The null undo manager keeps this change out of the tree's own undo.
    tree().state.setProperty (name, value, nullptr);
}
