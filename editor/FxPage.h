#pragma once

#include "EditorHistories.h"
#include "ModeButtons.h"
#include "ParameterSlider.h"
#include "ParameterToggle.h"
#include "WindowOverlay.h"

class EditorContext;

/** The FX page: the output chain's section toggles, saturation type and settings, its live
    input and output scopes, transfer curves and gain-reduction histories.
*/
class FxPage : public WindowOverlay
{
public:
    FxPage (EditorContext& context, const EditorHistories& histories);

    /** Lights the saturation-type button of the current "satMode" and repaints the readings and
        curves; once per full timer tick.
    */
    void refresh();

    /** The live input and output panel, which the timer repaints on its own between full ticks. */
    static juce::Rectangle<int> livePanelArea();

    /** The plot of stage 0 (SATURATION) to 3 (LIMITER). */
    static juce::Rectangle<float> stagePlotArea (int stage);

    /** Where a stage's note ("thr -12.0 dB", "ceiling -1.0 dB") is written in its plot: clear of
        the gain-reduction history's outline along the plot's top.
    */
    static juce::Rectangle<int> stageNoteArea (int stage);

    /** The panels, captions, guides and plot grids, which change only with the theme; the window
        keeps them in its background picture, under the page.
    */
    void paintUnchangingParts (juce::Graphics&) const;

    void paint (juce::Graphics&) override;

private:
    void paintLivePanel (juce::Graphics&);
    void paintStages (juce::Graphics&);
    juce::uint64 stageSignature (int stage) const;

    EditorContext& context;
    const EditorHistories& histories;
    std::array<juce::uint64, 4> shownStageSignatures {};

    using Toggle = ParameterToggle;
    using Slider = ParameterSlider;

    Toggle saturationButton { context, "SATURATION", Toggle::Style::status, Toggle::UndoStep::inLayerMode },
           compressorButton { context, "COMPRESSOR", Toggle::Style::status, Toggle::UndoStep::inLayerMode },
           clipperButton { context, "CLIPPER", Toggle::Style::status, Toggle::UndoStep::inLayerMode },
           limiterButton { context, "LIMITER", Toggle::Style::status, Toggle::UndoStep::inLayerMode };
    ModeButtons satModeButtons { context, "satMode" };
    Slider satDriveSlider { context, Slider::UndoStep::inLayerMode },
           satMixSlider { context, Slider::UndoStep::inLayerMode },
           compAmtSlider { context, Slider::UndoStep::inLayerMode },
           compRatioSlider { context, Slider::UndoStep::plain },
           compAttackSlider { context, Slider::UndoStep::plain },
           compReleaseSlider { context, Slider::UndoStep::plain },
           clipDriveSlider { context, Slider::UndoStep::inLayerMode },
           limitCeilSlider { context, Slider::UndoStep::inLayerMode },
           limitReleaseSlider { context, Slider::UndoStep::inLayerMode };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
};
