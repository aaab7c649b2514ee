#pragma once

#include "EditorFace.h"
#include "ParameterLayout.h"
#include "StatusMessage.h"

#include <functional>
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
    UserEditHistory& history() const noexcept                   { return face.getEditHistory(); }

    /** The id of the selected layer's parameter. */
    juce::String layerId (LayerParameter parameter) const;

    /** The real (unnormalised) value of a parameter; 0 for an unknown id. */
    float rawValue (const juce::String& id) const;

    /** Makes what the message thread changes during its lifetime one undo step (nested steps
        join the outermost one).
    */
    class UndoStep
    {
    public:
        explicit UndoStep (EditorContext& context);
        ~UndoStep();

    private:
        UserEditHistory& history;
        JUCE_DECLARE_NON_COPYABLE (UndoStep)
    };

    /** Runs `action` as one undo step. */
    void asUndoStep (const std::function<void()>& action);

    /** Starts the undo step of a drag-like gesture of parameter `id` (the wheel notches of one
        turn join one step), converting to independent layer processing first when asked to.
    */
    void beginGestureStep (const juce::String& id, bool inLayerMode, bool joinLastStep = false);
    void endGestureStep (const juce::String& id);

    void undo();
    void redo();
    /** Whether UNDO and REDO have a step to act on. */
    std::pair<bool, bool> undoAvailability() const;

    /** Sets one parameter (in its real units) as a user edit, inside a change gesture; a per-layer
        id first converts to independent layer processing. Makes no undo step by itself: callers
        run it inside one.
    */
    void setParameterValue (const juce::String& id, float value);

    /** The state tree's property, without the undo history. */
    void setStateProperty (const juce::Identifier& name, const juce::var& value);

    int selectedLayer = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorContext)
};
