#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class EditorContext;

/** Three plain buttons that choose the value 0, 1 or 2 of a parameter.

    A click opens an undo step and sets the parameter; a button never lights itself, `refresh`
    lights the one of the parameter's current value. Their component ids are the parameter id
    followed by the index.
*/
class ModeButtons
{
public:
    struct Mode
    {
        const char* text;
        const char* tooltip;
        juce::Rectangle<int> bounds;
    };

    ModeButtons (EditorContext& context, const juce::String& parameterId);

    /** Gives the buttons their texts, tooltips and places and shows them in `parent`. */
    void addTo (juce::Component& parent, const std::array<Mode, 3>& modes);

    /** Lights the button of the parameter's current value. */
    void refresh();

private:
    EditorContext& context;
    juce::String parameterId;
    std::array<juce::TextButton, 3> buttons;

    JUCE_DECLARE_NON_COPYABLE (ModeButtons)
};
