/*
 * Builds a five-pointed star outline that fits inside a given area and uses it in two places: as a
 * drawable in a fixed 16-pixel square, filled or not, and in the favourite button, which draws it
 * centred in its bounds. The button fills the star when it is a favourite. Otherwise it outlines
 * the star, brighter while the mouse is over it.
 */
#include "FavouriteStar.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr float starSide = 16.0f;
}

juce::Path makeStarPath (juce::Rectangle<float> area)
{
    const auto cx = area.getX() + area.getWidth() * 0.5f;
    const auto cy = area.getY() + area.getHeight() * 0.5f;
    // The star fits the shorter side and is centred, so a non-square area leaves space along its
    // longer sides.
    const auto outer = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto inner = 0.45f * outer;

    juce::Path star;

    for (int k = 0; k < 10; ++k)
    {
        // Ten points 36 degrees apart start straight up at -90 degrees and alternate between the
        // outer radius at the tips and the inner radius at 0.45 of it.
        const auto angle = (float) k * juce::MathConstants<float>::pi / 5.0f - juce::MathConstants<float>::halfPi;
        const auto radius = k % 2 == 0 ? outer : inner;
        const juce::Point<float> point (cx + std::cos (angle) * radius, cy + std::sin (angle) * radius);

        if (k == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    star.closeSubPath();
    return star;
}

std::unique_ptr<juce::DrawablePath> makeStarDrawable (juce::Colour colour, bool filled)
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (makeStarPath ({ 0.0f, 0.0f, starSide, starSide }));
    drawable->setFill (filled ? colour : juce::Colours::transparentBlack);
    drawable->setStrokeFill (colour);
    drawable->setStrokeThickness (1.2f);
    return drawable;
}

FavouriteStar::FavouriteStar()
    : juce::Button ("Favourite")
{
    setTooltip ("Add / remove this preset from favourites");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FavouriteStar::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Held down, the star shrinks by one pixel on every side around the same centre.
    const auto side = down ? starSide - 2.0f : starSide;
    const auto inset = down ? 1.0f : 0.0f;
    // The 16-pixel square is centred in the button, so in a 24 x 24 button it starts at (4, 4),
    // and held down it starts at (5, 5) with side 14.
    const juce::Rectangle<float> square (((float) getWidth() - starSide) * 0.5f + inset,
                                         ((float) getHeight() - starSide) * 0.5f + inset,
                                         side, side);
    const auto star = makeStarPath (square);

    // A favourite is filled with the on colour whatever the hover state and gets no outline.
    if (isFavourite)
    {
        g.setColour (onColour);
        g.fillPath (star);
        return;
    }

    g.setColour (highlighted ? onColour.withAlpha (0.8f) : offColour);
    g.strokePath (star, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace orvane
