/*
 * Checks where the FX page places its stage notes and scope level labels, using rendered snapshots
 * and layout rectangles. The stage notes must sit below the line the reduction history draws while
 * nothing is reduced. The row that line touches must stay one colour where the notes begin, in
 * every theme. Each scope label must cover its guide's row, lie inside the upper half of the
 * scope, and overlap no other label. With both scope rings filled to full scale, the left edge of
 * every label's plate must still show the scope background.
 */
#include "ProcessorTestAccess.h"
#include "PageTestSupport.h"

#include <FxPage.h>
#include <FxPainting.h>
#include <Themes.h>
#include <TransferCurves.h>

#include <cmath>

namespace
{
using FxNotesAndLabels = PageTest<FxPage>;

// This is the scope rectangle passed to scopeLabelArea. FxPageTest uses the same rectangle for its
// scope traces.
const juce::Rectangle<float> scopeArea { 32.0f, 144.0f, 1056.0f, 176.0f };
// These are the stage indices passed to FxPage::stageNoteArea and stagePlotArea.
constexpr int compressor = 1, limiter = 3;

/** The pixel rows the reduction history's outline touches while nothing is reduced. */
juce::Range<int> zeroLineRows (int stage)
{
    // A history with no reduction draws its outline along the top edge of the plot's inner area.
    const auto y = plotInnerArea (FxPage::stagePlotArea (stage)).getY();
    const auto halfThickness = reductionOutlineThickness * 0.5f;
    // The values are rounded outward, with floor and ceil, so that rows the outline only partly
    // covers are included. The end of the range is exclusive.
    return { (int) std::floor (y - halfThickness), (int) std::ceil (y + halfThickness) };
}

/** Whether row y holds one colour from x `from` up to `to`. */
bool rowIsFlat (const juce::Image& image, int y, int from, int to)
{
    // Each pixel is compared with the pixel at `from`. An empty span, where `to` is at most `from`
    // + 1, counts as flat.
    for (int x = from + 1; x < to; ++x)
        if (image.getPixelAt (x, y) != image.getPixelAt (from, y))
            return false;

    return true;
}

// Writes `level` to every maximum and `-level` to every minimum of both the input and output
// rings. This stands for a steady signal at that peak level.
void fillScopes (VelunderProcessor& processor, float level)
{
    for (auto* ring : { &ProcessorTestAccess::inputScope (processor), &ProcessorTestAccess::outputScope (processor) })
    {
        for (int i = 0; i < WaveRing::size; ++i)
        {
            ring->maxima[(size_t) i] = level;
            ring->minima[(size_t) i] = -level;
        }
    }
}
} // namespace

TEST_F (FxNotesAndLabels, NotesStandClearOfTheReductionHistorysZeroLine)
{
    setPlain ("compOn", 1.0f);
    setPlain ("limitOn", 1.0f);
    setPlain ("compAmt", 0.0f);

    for (const auto stage : { compressor, limiter })
    {
        const auto note = FxPage::stageNoteArea (stage);
        const auto rows = zeroLineRows (stage);
        // The note's top must be at or below the exclusive end row of the line, so no note pixel
        // shares a row with it.
        EXPECT_GE (note.getY(), rows.getEnd()) << "stage " << stage;
        EXPECT_TRUE (FxPage::stagePlotArea (stage).toNearestInt().contains (note)) << "stage " << stage;
    }

    // Where the notes begin, up to the plot's first grid column, the line is whole.
    for (const auto& theme : themeTable)
    {
        look.applyPalette (theme);
        const auto image = snapshot();

        for (const auto stage : { compressor, limiter })
        {
            const auto left = FxPage::stageNoteArea (stage).getX();

            for (auto y = zeroLineRows (stage).getStart(); y < zeroLineRows (stage).getEnd(); ++y)
                EXPECT_TRUE (rowIsFlat (image, y, left, left + 46)) << theme.name << ", stage " << stage << ", row " << y;
        }
    }
}

TEST_F (FxNotesAndLabels, ScopeLabelsSitOnTheirGuidesApartFromEachOther)
{
    const auto centre = scopeArea.getCentreY();
    const auto fullScale = scopeArea.getHeight() * 0.47f;

    for (size_t i = 0; i < scopeGuideLevels.size(); ++i)
    {
        const auto db = scopeGuideLevels[i];
        const auto label = scopeLabelArea (scopeArea, db);
        // Each guide's row is the scope centre minus the guide level's linear amplitude times 0.47
        // of the height. Here the centre is 232 and full scale is 82.72. For -6 dB, the amplitude
        // is 10^-0.3 ≈ 0.501, which gives about 41.5 pixels, and the row truncates to 190.
        const auto guideRow = (int) (centre - std::pow (10.0f, (float) db * 0.05f) * fullScale);

        EXPECT_TRUE (label.getVerticalRange().contains (guideRow)) << db;
        EXPECT_TRUE (scopeArea.toNearestInt().contains (label)) << db;
        // The label must end above the centre row, keeping every label in the upper half of the
        // scope.
        EXPECT_LT (label.getBottom(), (int) centre + 1) << db;

        // Only later labels are checked against each one, so each pair is tested once.
        for (size_t j = i + 1; j < scopeGuideLevels.size(); ++j)
            EXPECT_FALSE (label.intersects (scopeLabelArea (scopeArea, scopeGuideLevels[j]))) << db;
    }
}

TEST_F (FxNotesAndLabels, AFullScaleSignalLeavesTheScopeLabelsOnTheirPlates)
{
    for (const auto& theme : themeTable)
    {
        look.applyPalette (theme);
        // Full scale makes the traces reach the guides, which gives them the best chance of
        // crossing the plates.
        fillScopes (processor, 1.0f);
        const auto image = snapshot();

        for (const auto db : scopeGuideLevels)
        {
            // The label is right-aligned; the plate's left edge holds no text.
            const auto label = scopeLabelArea (scopeArea, db);

            for (int x = label.getX(); x < label.getX() + 3; ++x)
                for (int y = label.getY() + 1; y < label.getBottom() - 1; ++y)
                    EXPECT_TRUE (coloursMatch (image.getPixelAt (x, y), scopeBackgroundColour (look), 1))
                        << theme.name << ", " << db << " dB at " << x << ", " << y;
        }
    }
}
