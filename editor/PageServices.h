#pragma once

#include "EditorFace.h"
#include "EditorHistories.h"
#include "FolderReveal.h"
#include "VlLook.h"

#include <functional>

/** What the FX and SETTINGS pages need of the window around them. */
struct PageServices
{
    EditorFace& face;
    VlLook& look;
    /** The gain-reduction and pitch histories the timer records. */
    const EditorHistories& histories;
    /** Opens a new undo transaction. */
    std::function<void()> undoStep;
    /** Opens a new undo transaction, then converts the state to independent layer processing. */
    std::function<void()> undoStepAndLayerMode;
    /** Sets a parameter (real units) as a user edit wrapped in a change gesture. */
    std::function<void (const juce::String& id, float value)> setParameterValue;
    /** Shows a footer message for a lifetime in units of two timer ticks. */
    std::function<void (const juce::String& text, int lifetime)> showStatus;
    /** Lets the window's tooltips appear (true) or keeps them away (false). */
    std::function<void (bool on)> setTooltipsEnabled;
    /** Shows a folder in the system's file browser. */
    std::function<void (const juce::File& folder)> revealFolder = revealFolderToUser;
};
