#pragma once

#include "EditorFace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** What the preset commands, the preset file dialogs and the one-shot import need of the window.

    The callbacks run later on the message thread, possibly after the window was closed: each
    one does nothing once `window` is gone, and touches the window only through these members.
*/
struct PresetContext
{
    EditorFace& face;
    /** The window; a callback that finds it gone does nothing. */
    juce::Component::SafePointer<juce::Component> window;
    /** Shows a footer status message for a lifetime in refresh ticks. */
    std::function<void (const juce::String& message, int lifetime)> showStatus;
    /** Runs a preset change, file load or import as one undo step of the user's. */
    std::function<void (const std::function<void()>& change)> asUndoStep;
    /** Binds the per-layer controls to the current layer again, after the state was replaced. */
    std::function<void()> rebindLayerControls;
    /** The window's one chooser slot: opening a dialog replaces the chooser held there. */
    std::unique_ptr<juce::FileChooser>& chooser;

    bool windowExists() const { return window != nullptr; }
};
