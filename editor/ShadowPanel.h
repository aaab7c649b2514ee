#pragma once

#include "ParameterSlider.h"
#include "WindowOverlay.h"

#include <array>

class EditorContext;

/** The large SHADOW knob and the selected layer's character buttons. */
class ShadowPanel : public WindowOverlay
{
public:
    explicit ShadowPanel (EditorContext& context);

    /** Lights the selected layer's character. */
    void refresh();

    void resized() override;

private:
    void chooseCharacter (int character);

    EditorContext& context;
    ParameterSlider shadowKnob;
    std::array<juce::TextButton, 3> characterButtons;
};
