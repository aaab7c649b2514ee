#pragma once

#include "EnvelopeView.h"
#include "LayerKnobRow.h"
#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <array>

class EditorContext;
struct PublishedReadings;

/** The selected layer's envelope: its switch, four presets, the attack, decay, sustain and
    release knobs and the drawing of its shape and level.
*/
class EnvelopePanel : public WindowOverlay
{
public:
    /** Attack, decay and release in ms, sustain in %, per preset CLICK, SHORT, LONG, PAD. */
    static constexpr std::array<std::array<float, 4>, 4> presetTable { { { 0.1f, 25.0f, 0.0f, 20.0f },
                                                                         { 1.0f, 160.0f, 0.0f, 120.0f },
                                                                         { 3.0f, 600.0f, 45.0f, 900.0f },
                                                                         { 120.0f, 1200.0f, 70.0f, 2500.0f } } };

    explicit EnvelopePanel (EditorContext& context);

    void bindLayer (int layer);
    /** Switches the selected layer's envelope on with preset `index`, as one undo step. */
    void applyAdsrPreset (int index);
    /** Repaints the drawing when the envelope or the layer's published level changed. */
    void refresh (const PublishedReadings& readings);

    void resized() override;

private:
    EditorContext& context;
    ParameterToggle adsrButton;
    std::array<juce::TextButton, 4> presetButtons;
    LayerKnobRow knobs;
    EnvelopeView drawing;
};
