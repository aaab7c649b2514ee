/*
 * Three buttons each set one parameter to their own index, inside an undo step. A button never
 * lights itself, so `refresh` must run after a change for the lit button to follow the parameter's
 * value.
 */
#include "ModeButtons.h"

#include "EditorContext.h"

ModeButtons::ModeButtons (EditorContext& editorContext, const juce::String& id)
    : context (editorContext), parameterId (id)
{
}

void ModeButtons::addTo (juce::Component& parent, const std::array<Mode, 3>& modes)
{
    for (int i = 0; i < 3; ++i)
    {
        auto& button = buttons[(size_t) i];
        const auto& mode = modes[(size_t) i];
        button.setButtonText (mode.text);
        button.setComponentID (parameterId + juce::String (i));
        button.setTooltip (mode.tooltip);
        button.setBounds (mode.bounds);
        button.onClick = [this, i]
        {
            // The step is opened before the value is set, so the change falls inside it.
            const EditorContext::UndoStep step (context);
            context.setParameterValue (parameterId, (float) i);
        };
        parent.addAndMakeVisible (button);
    }
}

void ModeButtons::refresh()
{
    // The cast truncates the raw value; a value outside 0..2 leaves every button unlit.
    const auto current = (int) context.rawValue (parameterId);

    for (int i = 0; i < 3; ++i)
        buttons[(size_t) i].setToggleState (i == current, juce::dontSendNotification);
}
