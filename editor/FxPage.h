#pragma once

#include "PageServices.h"
#include "StaticLayerCache.h"
#include "ToggleAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The FX page: the output chain's section toggles, saturation type and settings, its live
    input and output scopes, transfer curves and gain-reduction histories.

    Covers the whole window; its controls stand at window coordinates and empty space lets
    clicks through.
*/
class FxPage : public juce::Component
{
public:
    explicit FxPage (const PageServices& services);

    /** Lights the saturation-type button of the current "satMode"; once per full timer tick. */
    void refresh();

    /** The live input and output panel, which the timer repaints on its own between full ticks. */
    static juce::Rectangle<int> livePanelArea();

    void paint (juce::Graphics&) override;

private:
    void paintStaticParts (juce::Graphics&);
    void paintLivePanel (juce::Graphics&);
    void paintStages (juce::Graphics&);
    float raw (const char* id) const;

    PageServices services;

    juce::TextButton saturationButton { "SATURATION" }, compressorButton { "COMPRESSOR" },
                     clipperButton { "CLIPPER" }, limiterButton { "LIMITER" };
    std::array<juce::TextButton, 3> satModeButtons;
    juce::Slider satDriveSlider, satMixSlider, compAmtSlider, compRatioSlider, compAttackSlider,
                 compReleaseSlider, clipDriveSlider, limitCeilSlider, limitReleaseSlider;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ToggleAttachment>> toggleAttachments;

    StaticLayerCache staticLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
};
