#pragma once

#include "VlLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** An image of the parts of a page that change only with the theme.

    It is rendered at the pixel scale of the context it is drawn into, and again whenever the
    look's colours, that scale or the size change.
*/
class StaticLayerCache
{
public:
    /** Draws the image over (0, 0, size), first rendering it with `render` when it is out of date. */
    void draw (juce::Graphics& g, const VlLook& look, juce::Point<int> size,
               const std::function<void (juce::Graphics&)>& render);

private:
    static std::array<juce::uint32, 6> paletteOf (const VlLook& look);

    juce::Image image;
    std::array<juce::uint32, 6> palette {};
    float scale = 0.0f;
    juce::Point<int> imageSize;
};
