#pragma once

#include "ParameterSlider.h"
#include "Readouts.h"
#include "WindowOverlay.h"

#include <array>

class EditorContext;
struct PublishedReadings;

/** The large SHADOW knob with its value, the selected layer's character buttons and the
    selected layer's tuning readout.
*/
class ShadowPanel : public WindowOverlay
{
public:
    explicit ShadowPanel (EditorContext& context);

    /** Lights the selected layer's character and repaints the SHADOW value and the tuning
        readout when they changed.
    */
    void refresh (const PublishedReadings& readings);

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    void chooseCharacter (int character);
    juce::String shadowText() const;
    TuningReadout currentTuning (float pitchHz) const;

    EditorContext& context;
    ParameterSlider shadowKnob;
    std::array<juce::TextButton, 3> characterButtons;
    juce::String shownShadow;
    TuningReadout shownTuning;
};
