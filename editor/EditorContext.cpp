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
    if (auto* value = tree().getRawParameterValue (id))
        return value->load();

    return 0.0f;
}

void EditorContext::flushPendingChanges()
{
    tree().copyState();
}

void EditorContext::beginUndoStep()
{
    flushPendingChanges();
    undoManager().beginNewTransaction();
}

void EditorContext::beginUndoStepInLayerMode()
{
    beginUndoStep();
    face.convertToLayerMode();
}

void EditorContext::undo()
{
    flushPendingChanges();
    undoManager().undo();
}

void EditorContext::redo()
{
    flushPendingChanges();
    undoManager().redo();
}

std::pair<bool, bool> EditorContext::undoAvailability()
{
    flushPendingChanges();
    return { undoManager().canUndo(), undoManager().canRedo() };
}

void EditorContext::setParameterValue (const juce::String& id, float value)
{
    if (isLayerParameterId (id))
        face.convertToLayerMode();

    auto* parameter = tree().getParameter (id);

    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

void EditorContext::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    tree().state.setProperty (name, value, nullptr);
}
