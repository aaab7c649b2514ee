#pragma once

#include "ToggleAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorContext;

/** A text button that toggles a boolean parameter, bound to one parameter at a time.

    A click is one undo step: it converts to independent layer processing when asked to, then sets
    the parameter; parameter changes from anywhere else only move the button.
    While bound, its component id is the parameter id.
*/
class ParameterToggle : public juce::TextButton
{
public:
    enum class Style { status, accent };
    enum class UndoStep { plain, inLayerMode };

    ParameterToggle (EditorContext& context, const juce::String& buttonText, Style style, UndoStep undoStep);
    ~ParameterToggle() override;

    /** Binds the button to parameter `id`, replacing any earlier binding. */
    void attach (const juce::String& id);

private:
    void clickedByUser();

    EditorContext& context;
    UndoStep undoStep;
    std::unique_ptr<ToggleAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (ParameterToggle)
};
