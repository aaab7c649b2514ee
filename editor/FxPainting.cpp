/*
 * Paints the effect editor's scope and stage plots as free functions over a juce::Graphics. Every
 * scope drawing uses one geometry: a centre line at mid-height, with a level of 1.0 reaching 47%
 * of the height away from it. The guides, the guide labels and both traces therefore line up.
 * paintScopeTraces derives a column count and a pixel step from the physical scale factor, then
 * draws the input and then the output, so the output sits on top. The labels are meant to be
 * painted after the traces. The stage plots draw a grid, a transfer curve sampled by
 * transferCurve, and a gain-reduction history read from a ring starting at nextIndex.
 */
#include "FxPainting.h"
#include "FiniteValues.h"

#include "FontCompat.h"
#include "FxReadouts.h"
#include "ScopeColumns.h"
#include "TransferCurves.h"

#include <cmath>
#include <vector>

namespace
{
struct ScopeGeometry
{
    // centre is the y of the zero line; fullScale is how many pixels a level of 1.0 reaches above
    // or below it.
    float centre, fullScale;
};

ScopeGeometry scopeGeometry (juce::Rectangle<float> area)
{
    // Example: an area at y 10 with height 100 gives a centre of 60 and a full scale of 47,
    // leaving 3 pixels of margin for a full-scale trace.
    return { area.getY() + area.getHeight() * 0.5f, area.getHeight() * 0.47f };
}

/** How far a guide lies from the centre line, for a full scale of `fullScale` pixels. */
float guideOffset (float fullScale, int levelDb)
{
    // Converts dB to linear gain and scales it: -6 dB gives about 0.501, so with a full scale of
    // 47 the guide lies about 23.6 pixels from the centre.
    return std::pow (10.0f, (float) levelDb * 0.05f) * fullScale;
}

void drawScopeTrace (juce::Graphics& g, juce::Rectangle<float> area, int columns, float pixelScale,
                     const WaveRing& ring, juce::Colour colour, float alpha)
{
    // readScopeColumns fills one value per column into each buffer, so both buffers are sized to
    // the column count.
    std::vector<float> highs ((size_t) columns), lows ((size_t) columns);
    readScopeColumns (ring, columns, highs.data(), lows.data());

    const auto [c, k] = scopeGeometry (area);
    // Each column is one physical pixel wide in logical units: with a pixel scale of 2, step is
    // 0.5.
    const auto step = 1.0f / pixelScale;
    const auto xAt = [&] (size_t i) { return area.getX() + (float) i * step; };

    std::vector<float> upper ((size_t) columns), lower ((size_t) columns);

    for (size_t i = 0; i < (size_t) columns; ++i)
    {
        // Screen y grows downward, so a positive level lies above the centre: a value of 0.5 with
        // k 47 lands 23.5 pixels above c.
        upper[i] = c - k * highs[i];
        lower[i] = c - k * lows[i];
    }

    // The software renderer fills separate rectangles far faster than it fills or strokes paths of
    // a thousand points, so the band and its edges are drawn one column at a time. Between two
    // points the band covers what the straight edges between them enclose on average, and each
    // edge is a vertical run from one point to the next, as wide and as thick as the stroke.
    const juce::ColourGradient gradient (colour.withAlpha (alpha), 0.0f, area.getY(),
                                         colour.withAlpha (alpha * 0.35f), 0.0f, c, true);
    // The radial gradient is centred at x 0 on the area's top edge and reaches its outer colour at
    // the centre line's height. A slice whose left edge is at least that far from x 0 lies wholly
    // beyond the radius, so the plain outer colour set below fills it the same.
    const auto gradientRadius = c - area.getY();
    // Slices that may fall inside the radius are collected here so the gradient fill is set once,
    // after the loop.
    juce::RectangleList<float> nearGradientCentre;
    g.setColour (gradient.getColour (1));

    for (size_t i = 0; i + 1 < upper.size(); ++i)
    {
        // Top and bottom are the averages of the two neighbouring points: upper values of 40 and
        // 44 give a top of 42.
        const auto top = (upper[i] + upper[i + 1]) * 0.5f;
        const auto bottom = (lower[i] + lower[i + 1]) * 0.5f;
        const juce::Rectangle<float> slice { xAt (i), top, step, bottom - top };

        // Where the bottom does not lie below the top, the height is zero or negative and the
        // slice is skipped.
        if (slice.isEmpty())
            continue;

        // Beyond its radius the gradient is its outer colour throughout.
        if (slice.getX() < gradientRadius)
            nearGradientCentre.addWithoutMerging (slice);
        else
            g.fillRect (slice);
    }

    if (! nearGradientCentre.isEmpty())
    {
        g.setGradientFill (gradient);
        g.fillRectList (nearGradientCentre);
    }

    g.setColour (colour.withAlpha (0.95f));
    // Each run is drawn 0.4 wider than a column so neighbours overlap: at pixel scale 1 it is 1.4
    // pixels wide.
    const auto thickness = step + 0.4f;

    for (const auto* edge : { &upper, &lower })
    {
        for (size_t i = 0; i + 1 < edge->size(); ++i)
        {
            const auto from = (*edge)[i], to = (*edge)[i + 1];
            // Each run spans from the higher to the lower of the two points, padded by half the
            // thickness at each end, so a flat edge still shows. From 40 to 44 with a thickness of
            // 1.4, the run covers 39.3 to 44.7.
            const auto top = juce::jmin (from, to) - thickness * 0.5f;
            // The negative offset (step - thickness) / 2 centres the wider run on its column.
            g.fillRect (juce::Rectangle<float> (xAt (i) + (step - thickness) * 0.5f, top,
                                                thickness, juce::jmax (from, to) + thickness * 0.5f - top));
        }
    }
}
} // namespace

juce::Colour scopeBackgroundColour (const VlLook& look)
{
    return look.getPanelColour().overlaidWith (juce::Colours::black.withAlpha (0.28f));
}

void paintScopeGuides (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look)
{
    const auto [c, k] = scopeGeometry (area);

    g.setColour (look.getOutlineColour().withAlpha (0.7f));
    // The centre line is drawn brighter than the guides; the (int) casts truncate positions to
    // whole pixel rows.
    g.drawHorizontalLine ((int) c, area.getX(), area.getRight());

    g.setColour (look.getOutlineColour().withAlpha (0.35f));

    for (const auto db : scopeGuideLevels)
    {
        const auto offset = guideOffset (k, db);
        // Each level gets two lines, mirrored above and below the centre at the same offset.
        g.drawHorizontalLine ((int) (c - offset), area.getX(), area.getRight());
        g.drawHorizontalLine ((int) (c + offset), area.getX(), area.getRight());
    }
}

juce::Rectangle<int> scopeLabelArea (juce::Rectangle<float> area, int levelDb)
{
    const auto [c, k] = scopeGeometry (area);
    const auto line = (int) (c - guideOffset (k, levelDb));
    // A 28 by 10 box whose right edge sits 2 pixels inside the area and whose middle lies on the
    // upper guide's row.
    return { (int) area.getRight() - 30, line - 5, 28, 10 };
}

void paintScopeLabels (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look)
{
    g.setFont (fontcompat::makeFont (9.0f));

    for (const auto db : scopeGuideLevels)
    {
        const auto label = scopeLabelArea (area, db);
        // The plate covers any trace under the label, which is why labels are painted after the
        // traces.
        g.setColour (scopeBackgroundColour (look));
        g.fillRect (label);
        g.setColour (look.getDimTextColour().withAlpha (0.7f));
        // The label is written as a bare integer such as -12; the 2-pixel trim keeps the digits
        // off the plate's edge.
        g.drawText (juce::String (db), label.withTrimmedRight (2), juce::Justification::centredRight, true);
    }
}

int paintScopeTraces (juce::Graphics& g, juce::Rectangle<float> area,
                      const WaveRing& input, const WaveRing& output, const VlLook& look)
{
    // The scale comes from the low-level context, so the columns follow device pixels rather than
    // logical ones.
    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelScale = scopePixelScale (physicalScale);
    const auto columns = scopeColumnCount (physicalScale, area.getWidth());

    drawScopeTrace (g, area, columns, pixelScale, input, look.getSecondaryTextColour(), 0.32f);
    drawScopeTrace (g, area, columns, pixelScale, output, look.getAccentColour(), 0.5f);

    return columns;
}

void paintPlotGrid (juce::Graphics& g, juce::Rectangle<float> plotArea, const VlLook& look)
{
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (plotArea, 6.0f);

    g.setColour (look.getOutlineColour().withAlpha (0.6f));

    // Draws three lines in each direction, at 1/4, 1/2 and 3/4, each inset 4 pixels from the ends
    // to stay clear of the 6-pixel corners.
    for (int k = 1; k <= 3; ++k)
    {
        const auto quarter = (float) k * 0.25f;
        g.drawHorizontalLine ((int) (plotArea.getY() + plotArea.getHeight() * quarter),
                              plotArea.getX() + 4.0f, plotArea.getRight() - 4.0f);
        g.drawVerticalLine ((int) (plotArea.getX() + plotArea.getWidth() * quarter),
                            plotArea.getY() + 4.0f, plotArea.getBottom() - 4.0f);
    }
}

void drawTransferCurve (juce::Graphics& g, juce::Rectangle<float> plotArea, const std::function<float (float)>& curve,
                        float inputMin, float inputMax, float outputMin, float outputMax,
                        juce::Colour curveColour, const VlLook& look)
{
    // The path starts at the first sampled point, so transferCurve must return at least one point.
    const auto points = transferCurve (curve, inputMin, inputMax, outputMin, outputMax, plotArea);

    juce::Path path;
    path.startNewSubPath (points.front());

    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    const auto inner = plotInnerArea (plotArea);
    g.setColour (look.getDimTextColour().withAlpha (0.5f));
    // The unity diagonal, from bottom left to top right, is drawn before the curve so that the
    // curve covers it.
    g.drawLine ({ inner.getBottomLeft(), inner.getTopRight() }, 1.0f);

    g.setColour (curveColour);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Path reductionHistoryPath (const std::array<float, EditorHistories::size>& history, int nextIndex,
                                 float fullScale, juce::Rectangle<float> plotArea)
{
    const auto inner = plotInnerArea (plotArea);
    // Dividing by the last index puts entry 0 on the inner left edge and the final entry on the
    // right edge.
    const auto last = (float) (EditorHistories::size - 1);

    juce::Path path;
    path.startNewSubPath (inner.getTopLeft());

    for (int i = 0; i < EditorHistories::size; ++i)
    {
        // Reading from nextIndex onward walks the ring oldest first: with size 4 and nextIndex 2,
        // the slots read are 2, 3, 0, 1.
        const auto r = finiteOrZero (history[(size_t) ((i + nextIndex) % EditorHistories::size)]);
        // The reduction is taken as a fraction of fullScale and clamped to 0..1: 6 dB with a full
        // scale of 12 reaches halfway down.
        const auto f = juce::jlimit (0.0f, 1.0f, r / fullScale);
        path.lineTo (inner.getX() + (float) i * inner.getWidth() / last, inner.getY() + inner.getHeight() * f);
    }

    // Returning along the top edge closes a shape that hangs from the top, which fillPath can
    // fill.
    path.lineTo (inner.getTopRight());
    path.closeSubPath();
    return path;
}

void drawReductionHistory (juce::Graphics& g, juce::Rectangle<float> plotArea,
                           const std::array<float, EditorHistories::size>& history, int nextIndex,
                           float fullScale, const juce::String& label, juce::Colour curveColour, const VlLook& look)
{
    const auto path = reductionHistoryPath (history, nextIndex, fullScale, plotArea);

    g.setColour (curveColour.withAlpha (0.35f));
    g.fillPath (path);
    g.setColour (curveColour);
    g.strokePath (path, juce::PathStrokeType (reductionOutlineThickness));

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (9.0f));
    g.drawText (label, plotInnerArea (plotArea).toNearestInt(), juce::Justification::bottomRight, true);
}
