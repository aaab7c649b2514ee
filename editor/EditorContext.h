#pragma once

#include "EditorFace.h"
#include "ParameterLayout.h"
#include "StatusMessage.h"

#include <utility>

class VlLook;

/** What every panel of the window shares: the processor's face, the look, the status message,
    the selected layer and the actions that make each user gesture one undo step.
*/
class EditorContext
{
public:
    EditorContext (EditorFace& face, VlLook& look);

    EditorFace& face;
    VlLook& look;
    StatusMessage status;

    juce::AudioProcessorValueTreeState& tree() const noexcept   { return face.getParameterTree(); }
    juce::UndoManager& undoManager() const noexcept             { return face.getUndoManager(); }

    /** The id of the selected layer's parameter. */
    juce::String layerId (LayerParameter parameter) const;

    /** The real (unnormalised) value of a parameter; 0 for an unknown id. */
    float rawValue (const juce::String& id) const;

    /** Hands the parameter tree's pending values to the undo history now, into the transaction
        they belong to (the tree otherwise records them on its own timer).
    */
    void flushPendingChanges();

    /** Opens a new undo transaction for the gesture that follows. */
    void beginUndoStep();
    /** Opens a new undo transaction, then converts an older state to independent layer processing. */
    void beginUndoStepInLayerMode();

    void undo();
    void redo();
    /** Whether UNDO and REDO have a step to act on, counting changes not yet recorded. */
    std::pair<bool, bool> undoAvailability();

    /** Sets one parameter (in its real units) as a user edit, inside a change gesture; a per-layer
        id first converts to independent layer processing. Opens no undo transaction itself.
    */
    void setParameterValue (const juce::String& id, float value);

    /** The state tree's property, without the undo history. */
    void setStateProperty (const juce::Identifier& name, const juce::var& value);

    int selectedLayer = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorContext)
};
