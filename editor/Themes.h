#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** A colour theme of the window: its name (the tooltip of its button) and seven ARGB colours.

    Colour 0 is the accent, 1 the secondary text, 2 and 3 the centre and edge of the background
    gradient, 4 the panels, 5 the outlines and 6 the dim text.
*/
struct Theme
{
    const char* name;
    std::array<juce::uint32, 7> colours;
};

inline constexpr int numThemes = 3;

/** "Glow Moss", "Amber" and "Shadow Cyan". */
extern const std::array<Theme, numThemes> themeTable;
