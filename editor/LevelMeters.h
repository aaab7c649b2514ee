#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorContext;
class ThresholdHandle;
struct PublishedReadings;

/** The IN and OUT level meters of the INPUT / OUTPUT panel, with the threshold marker on IN. */
class LevelMeters : public juce::Component
{
public:
    LevelMeters (EditorContext& context, const ThresholdHandle& handle);

    /** Where the meters and the marker stand in the window. */
    static const juce::Rectangle<int> windowArea;
    /** The meters' tracks in the window: -60 dB at `trackX`, 0 dB `trackWidth` further right. */
    static constexpr float trackX = 800.0f, trackWidth = 290.0f, spanDb = 60.0f;

    /** The share of a meter a linear peak level fills: -60 dB (empty) to 0 dB (full), linear in
        dB; 0 for a level that is not above 0 or not finite.
    */
    static float levelFraction (float level);
    /** The window x of the threshold marker for a threshold in dB. */
    static float markerX (float thresholdDb);

    /** Repaints the meters when the levels, the threshold or the drag changed since the last call. */
    void refresh (const PublishedReadings& readings);

    void paint (juce::Graphics& g) override;

private:
    struct Shown
    {
        float in = -1.0f, out = -1.0f, marker = 0.0f;
        bool dragging = false;

        bool operator== (const Shown& other) const noexcept
        {
            return in == other.in && out == other.out && marker == other.marker && dragging == other.dragging;
        }
    };

    Shown current (const PublishedReadings& readings) const;
    void drawMeter (juce::Graphics& g, int y, float fraction, juce::Colour colour) const;
    void drawMarker (juce::Graphics& g, float x, bool dragging) const;

    EditorContext& context;
    const ThresholdHandle& handle;
    Shown shown;
};
