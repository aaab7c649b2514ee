#pragma once

#include "EditorHistories.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The SETTINGS page's graph of the recent pitch: plot x 614 to 1082, y 190 to 510, two octaves
    around a centre note, one octave 160 pixels high.
*/
namespace pitchgraph
{
inline constexpr float left = 614.0f;
inline constexpr float width = 468.0f;
inline constexpr float centreY = 350.0f;
inline constexpr int noteRange = 12;

/** Height of a (fractional) MIDI note on a graph centred on note `centre`. */
float noteY (float note, int centre);

/** The rounded mean of the history's notes above 0 (57, A3, when there are none); entries that
    are not finite are left out.
*/
int centreNote (const std::array<float, EditorHistories::size>& notes);

/** A note name on the graph's left edge. */
struct Label
{
    juce::String text;
    juce::Rectangle<int> bounds;
};

/** The names of every C and G shown around the centre note, top to bottom; notes outside the
    MIDI range have empty names.
*/
std::vector<Label> labels (int centre);

/** Whether a note (any integer, also below 0) falls on a black key. */
bool isBlackKey (int note);

/** One entry of the history on the graph. */
struct Point
{
    juce::Point<float> position;
    /** Alpha of the dot at this point: brighter the more confident the tracker was. */
    float dotAlpha;
    /** True where the line starts afresh after entries that were not drawn. */
    bool startsLine;
};

/** The drawable entries of the histories, oldest first. Entries at or below 0, not finite or
    more than an octave from the centre are left out and break the line.
*/
std::vector<Point> points (const EditorHistories& histories, int centre);
} // namespace pitchgraph
