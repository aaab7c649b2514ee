/*
 * Draws the selected layer's envelope and level bar in a click-through, image-buffered component
 * placed at windowArea. Geometry is computed in window coordinates and shifted by the view's
 * position when painting or repainting. refresh compares the parameters read now, and the selected
 * layer, with those last shown. A change repaints everything, while a new level alone repaints
 * only the level-bar column.
 */
#include "EnvelopeView.h"
#include "FiniteValues.h"
#include "EditorContext.h"
#include "VlLook.h"

#include <cmath>

const juce::Rectangle<int> EnvelopeView::windowArea { 674, 548, 416, 88 };

namespace
{
constexpr float left = 684.0f, span = 396.0f, bottom = 624.0f, fullHeight = 60.0f, plateau = 8.0f;
const juce::Rectangle<float> levelBarColumn { 1084.0f, bottom - fullHeight - 1.0f, 3.0f, fullHeight + 2.0f };
}

EnvelopeView::EnvelopeView (EditorContext& editorContext)
    : context (editorContext)
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
    setBounds (windowArea);
}

juce::Path EnvelopeView::makePath (const Shape& shape)
{
    // Square roots compress long times: with attack 1, decay 160 and release 120 ms the pieces are
    // 1, 12.65 and 10.95, plus the plateau of 8, about 32.6 in all, so the peak sits near x 696.
    const auto a = std::sqrt (shape.attackMs);
    const auto d = std::sqrt (shape.decayMs);
    const auto r = std::sqrt (shape.releaseMs);
    const auto total = a + d + r + plateau;
    const auto x = [total] (float u) { return left + u * span / total; };
    // A sustain of 45 % lies 27 pixels above the bottom, at y 597, and with every time at 0 only
    // the plateau remains, spanning the whole width.
    const auto sustainY = bottom - shape.sustainPercent * 0.01f * fullHeight;

    juce::Path path;
    path.startNewSubPath (x (0.0f), bottom);
    path.lineTo (x (a), bottom - fullHeight);
    path.lineTo (x (a + d), sustainY);
    path.lineTo (x (a + d + plateau), sustainY);
    path.lineTo (x (total), bottom);
    return path;
}

juce::Rectangle<float> EnvelopeView::levelBar (float level)
{
    const auto h = juce::jlimit (0.0f, 1.0f, finiteOrZero (level)) * fullHeight;
    // The bar is at least 1 pixel high so that it stays visible at level 0, and level 0.5 gives a
    // 30-pixel bar starting at y 594.
    return { levelBarColumn.getX(), bottom - h, levelBarColumn.getWidth(), std::max (h, 1.0f) };
}

EnvelopeView::Shape EnvelopeView::currentShape() const
{
    Shape shape;
    shape.attackMs = context.rawValue (context.layerId (LayerParameter::attack));
    shape.decayMs = context.rawValue (context.layerId (LayerParameter::decay));
    shape.sustainPercent = context.rawValue (context.layerId (LayerParameter::sustain));
    shape.releaseMs = context.rawValue (context.layerId (LayerParameter::release));
    shape.on = context.rawValue (context.layerId (LayerParameter::adsr)) > 0.5f;
    return shape;
}

float EnvelopeView::currentLevel() const
{
    return context.face.readPublishedValues().layerLevels[(size_t) juce::jlimit (0, 2, context.selectedLayer)];
}

void EnvelopeView::refresh (float level)
{
    const auto shape = currentShape();
    const auto bar = levelBar (level);

    // shownLayer starts at -1, so the first refresh always repaints the whole drawing.
    if (! (shape == shownShape) || shownLayer != context.selectedLayer)
    {
        shownShape = shape;
        shownLayer = context.selectedLayer;
        repaint();
    }
    else if (bar.getY() != shownLevel)
    {
        repaintWindowArea (levelBarColumn);
    }

    // The level is recorded after either branch, so a full repaint also counts as showing it.
    shownLevel = bar.getY();
}

void EnvelopeView::repaintWindowArea (juce::Rectangle<float> area)
{
    // Converts from window to local coordinates and rounds outward to whole pixels.
    repaint (area.translated ((float) -getX(), (float) -getY()).getSmallestIntegerContainer());
}

void EnvelopeView::paint (juce::Graphics& g)
{
    const auto& look = context.look;
    const auto shape = currentShape();

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    // The background is filled in local coordinates, before the transform below moves drawing into
    // window coordinates.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    g.addTransform (juce::AffineTransform::translation ((float) -getX(), (float) -getY()));
    g.setColour (shape.on ? look.getAccentColour() : look.getDimTextColour());
    g.strokePath (makePath (shape), juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    // The bar shows the level read now from the published values, not the level passed to refresh.
    g.fillRect (levelBar (currentLevel()));
}
