#include "FxPage.h"

#include "ControlImages.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "FxPainting.h"
#include "FxReadouts.h"
#include "PagePanel.h"
#include "TransferCurves.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int numStages = 4;
const juce::Rectangle<float> scopeArea { 32.0f, 144.0f, 1056.0f, 176.0f };
const juce::Rectangle<int> stagesArea { 16, 366, 1088, 352 };

int stageX (int stage)                              { return 16 + 274 * stage; }
juce::Rectangle<float> stagePanel (int stage)       { return { (float) stageX (stage), 366.0f, 266.0f, 352.0f }; }

const std::array<juce::StringArray, numStages> stageCaptions {
    juce::StringArray { "TYPE", "DRIVE", "DRY / WET" },
    juce::StringArray { "AMOUNT", "RATIO", "ATTACK", "RELEASE" },
    juce::StringArray { "DRIVE" },
    juce::StringArray { "CEILING", "RELEASE" }
};

/** A running FNV-1a hash of float values: what a stage panel shows, in one number. */
struct Fingerprint
{
    juce::uint64 value = 14695981039346656037ull;

    void add (float v)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &v, sizeof (bits));

        for (int i = 0; i < 4; ++i, bits >>= 8)
            value = (value ^ (bits & 0xffu)) * 1099511628211ull;
    }

    /** A history in the order it is drawn, oldest first. */
    void add (const std::array<float, EditorHistories::size>& history, int nextIndex)
    {
        for (int i = 0; i < EditorHistories::size; ++i)
            add (history[(size_t) ((i + nextIndex) % EditorHistories::size)]);
    }
};

/** The settings each stage's panel draws from. */
const std::array<std::vector<const char*>, numStages> stageParameters {
    std::vector<const char*> { "satOn", "satDrive", "satMix", "satMode" },
    std::vector<const char*> { "compOn", "compAmt", "compRatio" },
    std::vector<const char*> { "clipOn", "clipDrive" },
    std::vector<const char*> { "limitOn", "limitCeil" }
};

const std::array<const char*, numStages> stageHelp { "Parallel saturation, pick a curve", nullptr,
                                                     "Peak shaping before the limiter",
                                                     "5 ms lookahead / host compensated" };
} // namespace

FxPage::FxPage (EditorContext& editorContext, const EditorHistories& editorHistories)
    : context (editorContext), histories (editorHistories)
{
    const std::array<std::pair<ParameterToggle*, const char*>, numStages> toggles {
        { { &saturationButton, "satOn" }, { &compressorButton, "compOn" },
          { &clipperButton, "clipOn" }, { &limiterButton, "limitOn" } }
    };

    for (int s = 0; s < numStages; ++s)
    {
        auto& [button, id] = toggles[(size_t) s];
        button->attach (id);
        button->setBounds (32 + 274 * s, 378, 234, 30);
        addAndMakeVisible (*button);
    }

    satModeButtons.addTo (*this, { { { "SOFT", "", { 100, 560, 52, 24 } },
                                     { "TAPE", "Tape: rounder, compresses peaks gently", { 156, 560, 52, 24 } },
                                     { "TUBE", "Tube: asymmetric, adds even harmonics (warmth)", { 212, 560, 52, 24 } } } });

    struct SliderSlot
    {
        ParameterSlider& slider;
        const char* id;
        int column, row;
    };

    for (auto& slot : { SliderSlot { satDriveSlider, "satDrive", 0, 1 },
                        SliderSlot { satMixSlider, "satMix", 0, 2 },
                        SliderSlot { compAmtSlider, "compAmt", 1, 0 },
                        SliderSlot { compRatioSlider, "compRatio", 1, 1 },
                        SliderSlot { compAttackSlider, "compAttack", 1, 2 },
                        SliderSlot { compReleaseSlider, "compRelease", 1, 3 },
                        SliderSlot { clipDriveSlider, "clipDrive", 2, 0 },
                        SliderSlot { limitCeilSlider, "limitCeil", 3, 0 },
                        SliderSlot { limitReleaseSlider, "limitRelease", 3, 1 } })
    {
        slot.slider.makeLinear();
        slot.slider.attach (slot.id);
        slot.slider.setBounds (100 + 274 * slot.column, 560 + 34 * slot.row, 168, 24);
        addAndMakeVisible (slot.slider);
    }

    keepControlImages (*this);
}

juce::Rectangle<int> FxPage::livePanelArea()
{
    return { 16, 106, 1088, 242 };
}

juce::Rectangle<float> FxPage::stagePlotArea (int stage)
{
    return { (float) stageX (stage) + 16.0f, 420.0f, 234.0f, 120.0f };
}

juce::Rectangle<int> FxPage::stageNoteArea (int stage)
{
    // Two pixels below the reduction history's outline, which lies along the top of the plot at
    // no reduction.
    const auto zeroLine = plotInnerArea (stagePlotArea (stage)).getY();
    const auto top = (int) std::ceil (zeroLine + reductionOutlineThickness * 0.5f) + 2;
    return { stageX (stage) + 26, top, 214, 534 - top };
}

void FxPage::refresh()
{
    satModeButtons.refresh();
    repaint (livePanelArea());

    // Only the stages whose picture changed: the compressor and limiter while their reduction
    // histories move, the others when one of their settings does.
    for (int s = 0; s < numStages; ++s)
    {
        const auto signature = stageSignature (s);

        if (signature != shownStageSignatures[(size_t) s])
        {
            shownStageSignatures[(size_t) s] = signature;
            repaint (stagePanel (s).getSmallestIntegerContainer());
        }
    }
}

juce::uint64 FxPage::stageSignature (int stage) const
{
    const auto readings = context.face.readPublishedValues();
    Fingerprint fingerprint;

    for (const auto* id : stageParameters[(size_t) stage])
        fingerprint.add (context.rawValue (id));

    if (stage == 1)
    {
        fingerprint.add (readings.compGainReductionDb);
        fingerprint.add (histories.compGr, histories.nextIndex);
    }
    else if (stage == 3)
    {
        fingerprint.add (readings.limiterGainReductionDb);
        fingerprint.add (histories.limiterGr, histories.nextIndex);
    }

    return fingerprint.value;
}

void FxPage::paint (juce::Graphics& g)
{
    if (g.clipRegionIntersects (livePanelArea()))
        paintLivePanel (g);

    if (g.clipRegionIntersects (stagesArea))
        paintStages (g);
}

void FxPage::paintUnchangingParts (juce::Graphics& g) const
{
    const auto& look = context.look;

    paintPagePanel (g, livePanelArea().toFloat(), look);

    g.setColour (look.getTextColour());
    g.setFont (look.getDisplayFont (13.0f));
    g.drawText ("LIVE INPUT / OUTPUT", 32, 116, 400, 22, juce::Justification::centredLeft, true);

    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    g.setColour (look.getSecondaryTextColour());
    g.fillRoundedRectangle (790.0f, 124.0f, 10.0f, 6.0f, 2.0f);
    g.drawText ("INPUT", 806, 116, 70, 22, juce::Justification::centredLeft, true);
    g.setColour (look.getAccentColour());
    g.fillRoundedRectangle (870.0f, 124.0f, 10.0f, 6.0f, 2.0f);
    g.drawText ("OUTPUT", 886, 116, 70, 22, juce::Justification::centredLeft, true);

    g.setColour (scopeBackgroundColour (look));
    g.fillRoundedRectangle (28.0f, 142.0f, 1064.0f, 180.0f, 6.0f);
    paintScopeGuides (g, scopeArea, look);

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f));
    g.drawText ("Actual audio from the processor, min / max per pixel   /   limiter lookahead 5 ms when on",
                32, 324, 1056, 18, juce::Justification::centredLeft, true);

    for (int s = 0; s < numStages; ++s)
    {
        const auto x = stageX (s);
        paintPagePanel (g, stagePanel (s), look);

        if (s < numStages - 1)
        {
            juce::Path arrow;
            arrow.addTriangle ((float) x + 268.0f, 538.0f, (float) x + 272.0f, 542.0f, (float) x + 268.0f, 546.0f);
            g.setColour (look.getOutlineColour());
            g.fillPath (arrow);
        }

        paintPlotGrid (g, stagePlotArea (s), look);

        g.setColour (look.getDimTextColour());
        g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
        const auto& captions = stageCaptions[(size_t) s];

        for (int i = 0; i < captions.size(); ++i)
            g.drawText (captions[i], x + 16, 560 + 34 * i, 70, 24, juce::Justification::centredLeft, true);

        if (auto* help = stageHelp[(size_t) s])
        {
            g.setFont (fontcompat::makeFont (10.5f));
            g.drawText (help, x + 16, 688, 234, 18, juce::Justification::centred, true);
        }
    }
}

void FxPage::paintLivePanel (juce::Graphics& g)
{
    const auto& look = context.look;
    const auto readings = context.face.readPublishedValues();

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    g.drawText ("IN " + levelText (readings.inputLevel) + "   OUT " + levelText (readings.outputLevel),
                940, 116, 150, 22, juce::Justification::centredRight, true);

    paintScopeTraces (g, scopeArea, context.face.getInputScope(), context.face.getOutputScope(), look);
    paintScopeLabels (g, scopeArea, look);
}

void FxPage::paintStages (juce::Graphics& g)
{
    const auto raw = [this] (const char* id) { return context.rawValue (id); };
    const auto& look = context.look;
    const auto readings = context.face.readPublishedValues();
    const std::array<bool, numStages> on { raw ("satOn") > 0.5f, raw ("compOn") > 0.5f,
                                           raw ("clipOn") > 0.5f, raw ("limitOn") > 0.5f };

    for (int s = 0; s < numStages; ++s)
    {
        const auto x = stageX (s);
        const auto plot = stagePlotArea (s);
        const auto stageOn = on[(size_t) s];
        const auto curveColour = stageOn ? look.getAccentColour() : look.getDimTextColour();
        const auto note = stageNoteArea (s);
        juce::String status;

        if (s == 0)
        {
            const auto gain = driveGain (raw ("satDrive"));
            const auto mix = raw ("satMix") * 0.01f;
            const auto mode = (int) context.rawValue ("satMode");
            drawTransferCurve (g, plot, [=] (float in) { return saturationCurve (in, gain, mode, mix); },
                               -1.2f, 1.2f, -1.2f, 1.2f, curveColour, look);
            status = saturationStatusText (mode);
        }
        else if (s == 1)
        {
            const auto threshold = raw ("compAmt") * -30.0f * 0.01f;
            const auto ratio = raw ("compRatio");
            drawTransferCurve (g, plot, [=] (float in) { return compressorCurve (in, threshold, ratio); },
                               -48.0f, 0.0f, -48.0f, 0.0f, curveColour, look);
            drawReductionHistory (g, plot, histories.compGr, histories.nextIndex, 18.0f, "GR history", curveColour, look);
            g.setColour (look.getDimTextColour());
            g.setFont (fontcompat::makeFont (9.0f));
            g.drawText (thresholdText (threshold), note, juce::Justification::topLeft, true);
            status = reductionText (readings.compGainReductionDb);
        }
        else if (s == 2)
        {
            const auto gain = driveGain (raw ("clipDrive"));
            drawTransferCurve (g, plot, [=] (float in) { return clipperCurve (in, gain); },
                               -1.5f, 1.5f, -1.2f, 1.2f, curveColour, look);
            status = "-0.45 dBFS SOFT KNEE";
        }
        else
        {
            drawReductionHistory (g, plot, histories.limiterGr, histories.nextIndex, 12.0f, "GR history", curveColour, look);
            g.setColour (look.getDimTextColour());
            g.setFont (fontcompat::makeFont (9.0f));
            g.drawText (ceilingText (raw ("limitCeil")), note, juce::Justification::topLeft, true);
            status = reductionText (readings.limiterGainReductionDb);
        }

        g.setColour (stageOn ? look.getTextColour() : look.getDimTextColour());
        g.setFont (look.getDisplayFont (14.0f));
        g.drawText (status, x + 16, s == 1 ? 690 : 660, 234, 22, juce::Justification::centred, true);

        g.setColour (stageOn ? look.getAccentColour() : look.getOutlineColour());
        g.fillRoundedRectangle ((float) x + 16.0f, 412.0f, 234.0f, 2.0f, 1.0f);
    }
}
