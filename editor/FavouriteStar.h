#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvane
{
/** A five-pointed star inscribed in the area, top tip first, points running clockwise. */
juce::Path makeStarPath (juce::Rectangle<float> area);

/** The 16 by 16 star stroked with the colour (1.2 thick), filled with it when `filled` is true. */
std::unique_ptr<juce::DrawablePath> makeStarDrawable (juce::Colour colour, bool filled);

/** The star button next to the preset name: filled while the current preset is a favourite. */
class FavouriteStar : public juce::Button
{
public:
    FavouriteStar();

    bool isFavourite = false;
    juce::Colour onColour { 0xffffa500 }, offColour { 0xff808080 };

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace orvane
