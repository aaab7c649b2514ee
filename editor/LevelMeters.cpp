/*
 * Draws the IN and OUT level meters and the threshold marker, and repaints only when what they
 * show has changed. `current` turns the published peak levels into meter fractions and the raw
 * threshold into a marker x, and adds the handle's drag state. `refresh` compares that snapshot
 * with the last one kept in `shown`. `paint` builds a fresh snapshot and draws it in window
 * coordinates.
 */
#include "LevelMeters.h"
#include "EditorContext.h"
#include "ThresholdHandle.h"
#include "VlLook.h"

#include <cmath>

const juce::Rectangle<int> LevelMeters::windowArea { 790, 204, 306, 44 };

namespace
{
constexpr float trackHeight = 7.0f;
constexpr int inY = 210, outY = 232;
}

LevelMeters::LevelMeters (EditorContext& editorContext, const ThresholdHandle& thresholdHandle)
    : context (editorContext), handle (thresholdHandle)
{
    // Mouse clicks pass through this component to whatever lies below it.
    setInterceptsMouseClicks (false, false);
    setBounds (windowArea);
}

float LevelMeters::levelFraction (float level)
{
    if (! std::isfinite (level) || level <= 0.0f)
        return 0.0f;

    // Example: level 0.1 is -20 dB, giving (-20 + 60) / 60 = 0.667; level 0.0001 is -80 dB, which
    // is clamped to -60 and gives 0.
    return (std::max (20.0f * std::log10 (level), -60.0f) + 60.0f) / 60.0f;
}

float LevelMeters::markerX (float thresholdDb)
{
    // Example: -60 dB lands at trackX (800), 0 dB at 1090, and -30 dB at 945.
    return trackX + (thresholdDb + spanDb) * trackWidth / spanDb;
}

LevelMeters::Shown LevelMeters::current (const PublishedReadings& readings) const
{
    return { levelFraction (readings.inputLevel), levelFraction (readings.outputLevel),
             markerX (context.rawValue ("threshold")), handle.isDragging() };
}

void LevelMeters::refresh (const PublishedReadings& readings)
{
    const auto now = current (readings);

    // `shown` starts with in = -1, a value levelFraction never returns, so the first refresh
    // always repaints.
    if (! (now == shown))
    {
        shown = now;
        repaint();
    }
}

void LevelMeters::paint (juce::Graphics& g)
{
    // Reads fresh readings instead of `shown`, so a repaint requested from elsewhere still shows
    // current values.
    const auto now = current (context.face.readPublishedValues());

    // The drawing below uses window coordinates; this translation maps them into the component's
    // own bounds.
    g.addTransform (juce::AffineTransform::translation ((float) -getX(), (float) -getY()));
    drawMeter (g, inY, now.in, context.look.getSecondaryTextColour());
    drawMeter (g, outY, now.out, context.look.getAccentColour());
    drawMarker (g, now.marker, now.dragging);
}

void LevelMeters::drawMeter (juce::Graphics& g, int y, float fraction, juce::Colour colour) const
{
    const auto top = (float) y + 6.0f;

    g.setColour (context.look.getOutlineColour());
    g.fillRoundedRectangle (trackX, top, trackWidth, trackHeight, 3.0f);

    g.setColour (colour);
    g.fillRoundedRectangle (trackX, top, std::max (juce::jlimit (0.0f, 1.0f, fraction) * trackWidth, 0.0f), trackHeight, 3.0f);
}

void LevelMeters::drawMarker (juce::Graphics& g, float x, bool dragging) const
{
    const auto top = (float) inY + 6.0f;

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Shades the IN track from its left end up to the marker, which covers the range below the
    // threshold; a marker left of trackX gets zero width.
    g.fillRoundedRectangle (std::min (x, trackX), top, std::max (x - trackX, 0.0f), trackHeight, 3.0f);

    // The marker takes the accent colour while the threshold handle is being dragged.
    g.setColour (dragging ? context.look.getAccentColour() : context.look.getTextColour());
    g.fillRoundedRectangle (x - 2.0f, 211.0f, 4.0f, 17.0f, 1.5f);

    juce::Path pointer;
    pointer.addTriangle (x - 5.0f, 207.0f, x + 5.0f, 207.0f, x, 212.0f);
    g.fillPath (pointer);
}
