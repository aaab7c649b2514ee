/*
 * Paints the favourite star into images and checks its fill, outline, hover and pressed looks,
 * then checks the geometry of makeStarPath and the fill and stroke of makeStarDrawable. The
 * fixture gives a 26 by 28 star pure red for on and pure blue for off, so the hue of any pixel
 * shows which colour painted it. Its helpers find the painted bounds and the most opaque pixel of
 * a snapshot, and each painting test changes the star's flags or button state before taking one.
 */
#include "FavouriteStar.h"
#include "TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Pure red and pure blue, so the outline's hue alone tells which colour drew it.
const juce::Colour onColour (0xffff0000);
const juce::Colour offColour (0xff0000ff);

class FavouriteStarPainting : public ::testing::Test
{
protected:
    FavouriteStarPainting()
    {
        star.setBounds (0, 0, 26, 28);
        star.onColour = onColour;
        star.offColour = offColour;
    }

    // Takes the snapshot at scale 1, clipped to the star's bounds, so the pixel coordinates match
    // the 26 by 28 bounds.
    juce::Image snapshot() { return star.createComponentSnapshot (star.getLocalBounds(), true, 1.0f); }

    /** The smallest rectangle holding every pixel that is not fully transparent. */
    static juce::Rectangle<int> paintedArea (const juce::Image& image)
    {
        // The first painted pixel starts the area as its own 1 by 1 rectangle. A union with the
        // empty rectangle at (0, 0) would pull the origin into the result.
        juce::Rectangle<int> area;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : area.getUnion ({ x, y, 1, 1 });

        return area;
    }

    /** The most opaque pixel: its colour, unpremultiplied, is the colour of the outline. */
    static juce::Colour strongestPixel (const juce::Image& image)
    {
        // Starts fully transparent, so any pixel with alpha above 0 replaces it. When pixels tie,
        // the first one in row order is kept.
        juce::Colour strongest (0x00000000);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);

        return strongest;
    }

    static void expectSameHue (juce::Colour actual, juce::Colour expected)
    {
        // A tolerance of 3 per channel allows for rounding when the anti-aliased, premultiplied
        // pixels are read back.
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 3);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3);
    }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    orvane::FavouriteStar star;
};

// The star's centre, inside its inner pentagon.
constexpr int centreX = 13, centreY = 14;

TEST_F (FavouriteStarPainting, AFavouriteIsFilledWithTheOnColour)
{
    star.isFavourite = true;
    EXPECT_EQ (snapshot().getPixelAt (centreX, centreY), onColour);
}

TEST_F (FavouriteStarPainting, ANonFavouriteIsOnlyOutlinedInTheOffColour)
{
    const auto image = snapshot();

    EXPECT_EQ (image.getPixelAt (centreX, centreY).getAlpha(), 0);
    expectSameHue (strongestPixel (image), offColour);
}

TEST_F (FavouriteStarPainting, UnderTheMouseTheOutlineTakesTheOnColourAtFourFifths)
{
    star.setState (juce::Button::buttonOver);
    const auto outline = strongestPixel (snapshot());

    expectSameHue (outline, onColour);
    // Four fifths of 255 is 204. The bound 205 leaves one step for rounding, and the lower bound
    // 150 rules out a fully drawn outline passing by accident.
    EXPECT_LE (outline.getAlpha(), 205);
    EXPECT_GT (outline.getAlpha(), 150);
}

TEST_F (FavouriteStarPainting, HeldDownTheStarShrinksByAPixelOnEverySide)
{
    star.isFavourite = true;
    const auto up = paintedArea (snapshot());
    star.setState (juce::Button::buttonDown);
    const auto down = paintedArea (snapshot());

    // Two pixels narrower with the top one pixel lower and the same centre means one pixel comes
    // off every side.
    EXPECT_EQ (down.getWidth(), up.getWidth() - 2);
    EXPECT_EQ (down.getY(), up.getY() + 1);
    EXPECT_EQ (down.getCentre(), up.getCentre());
    EXPECT_EQ (snapshot().getPixelAt (centreX, centreY), onColour);
}

TEST (StarPath, FivePointsInscribedInTheShorterSideTopTipFirst)
{
    // The shorter side is 16, so the star has a radius of 8 around (30, 28). Its width is 16 × cos
    // 18° ≈ 15.22, and its bottom is 28 + 8 × sin 54° ≈ 34.47.
    const juce::Rectangle<float> area (10.0f, 20.0f, 40.0f, 16.0f);
    const auto star = orvane::makeStarPath (area);
    const auto bounds = star.getBounds();

    EXPECT_FLOAT_EQ (bounds.getY(), 20.0f);                     // top tip at the top
    EXPECT_NEAR (bounds.getCentreX(), 30.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getWidth(), 16.0f * std::cos (juce::degreesToRadians (18.0f)), 1.0e-3f);
    EXPECT_NEAR (bounds.getBottom(), 28.0f + 8.0f * std::sin (juce::degreesToRadians (54.0f)), 1.0e-3f);
    EXPECT_TRUE (star.contains (30.0f, 28.0f));
    // One unit above the lowest tips, on the centre line, the point falls in the notch between the
    // two lower points, outside the star.
    EXPECT_FALSE (star.contains (30.0f, 27.0f + 8.0f * std::sin (juce::degreesToRadians (54.0f))));

    juce::Path::Iterator it (star);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_NEAR (it.x1, 30.0f, 1.0e-4f);
    EXPECT_NEAR (it.y1, 20.0f, 1.0e-4f);
}

TEST (StarDrawable, FilledOrOutlinedInTheColour)
{
    const juce::Colour accent (0xff12abcd);
    const auto filled = orvane::makeStarDrawable (accent, true);
    const auto outlined = orvane::makeStarDrawable (accent, false);

    EXPECT_EQ (filled->getFill().colour, accent);
    EXPECT_EQ (outlined->getFill().colour, juce::Colours::transparentBlack);
    EXPECT_EQ (outlined->getStrokeFill().colour, accent);
    EXPECT_FLOAT_EQ (outlined->getStrokeType().getStrokeThickness(), 1.2f);
    // The drawable's path has the bounds of a star inscribed in a 16 by 16 square.
    EXPECT_EQ (filled->getPath().getBounds(), orvane::makeStarPath ({ 0.0f, 0.0f, 16.0f, 16.0f }).getBounds());
}
} // namespace
