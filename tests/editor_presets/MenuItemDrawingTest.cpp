/*
 * Renders single popup-menu items through VlLook into an off-screen image. It then counts pixels
 * near the tick or star colour in a narrow left strip and a right strip, to check where the tick,
 * the favourite star icon and the submenu arrow land. The item text is left empty so that only
 * those marks produce coloured pixels. The last test compares VlLook's ideal item size with the
 * LookAndFeel_V4 base to measure the width it adds.
 */
#include "FavouriteStar.h"
#include "TemporaryUserHome.h"
#include "VlLook.h"

#include <gtest/gtest.h>

namespace
{
class MenuItemDrawing : public ::testing::Test
{
protected:
    static constexpr int width = 300, height = 22;

    /** Draws one item; its text is empty so that only the tick, the icon and the arrow show. */
    juce::Image drawItem (bool ticked, bool withIcon, bool hasSubMenu = false)
    {
        // Filled with the same background that pixelsLike measures against, so the colour
        // threshold is relative to it.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (background);
        const auto icon = orvane::makeStarDrawable (starColour, true);
        // Following the LookAndFeel signature, the flags after the area mean not a separator,
        // active, not highlighted, then ticked and hasSubMenu. Empty text and shortcut strings
        // leave only the marks.
        look.drawPopupMenuItem (g, { width, height }, false, true, false, ticked, hasSubMenu, {}, {},
                                withIcon ? icon.get() : nullptr, nullptr);
        return image;
    }

    /** Pixels in the columns [x0, x1) close to `colour` (edges blended with the background count
        while they are mostly the colour). */
    int pixelsLike (const juce::Image& image, juce::Colour colour, int x0, int x1) const
    {
        // A pixel counts when its summed RGB difference from colour is under a third of colour's
        // difference from the background. For the red star against this background that difference
        // is 242+18+16=276, so pixels closer than 92 count.
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                if (distance (image.getPixelAt (x, y), colour) < distance (colour, background) / 3)
                    ++count;

        return count;
    }

    static int distance (juce::Colour a, juce::Colour b)
    {
        // Sum of absolute channel differences, ignoring alpha, from 0 to 765.
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    // The tick column is the first 30 pixels and the star and arrow area the last 40; the tests'
    // thresholds assume these strip widths.
    int leftColumn (const juce::Image& image, juce::Colour colour) const { return pixelsLike (image, colour, 0, 30); }
    int rightColumn (const juce::Image& image, juce::Colour colour) const { return pixelsLike (image, colour, width - 40, width); }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    VlLook look;
    static inline const juce::Colour background { 0xff0d1210 };
    const juce::Colour starColour { 0xffff0000 };
    // Taken from the look itself, so the checks follow whatever text colour VlLook uses for the
    // tick and the arrow.
    const juce::Colour tickColour = look.getTextColour();
};
} // namespace

TEST_F (MenuItemDrawing, ShowsTheTickOfAFavouriteThatIsTheCurrentPresetBesideItsStar)
{
    const auto image = drawItem (true, true);

    // A current favourite shows its tick on the left, while the star stays out of that column and
    // appears on the right.
    EXPECT_GT (leftColumn (image, tickColour), 10);
    EXPECT_EQ (leftColumn (image, starColour), 0);
    EXPECT_GT (rightColumn (image, starColour), 20);
}

TEST_F (MenuItemDrawing, ShowsTheStarOfAFavouriteThatIsNotCurrentWithoutATick)
{
    const auto image = drawItem (false, true);

    EXPECT_EQ (leftColumn (image, tickColour), 0);
    EXPECT_GT (rightColumn (image, starColour), 20);
}

TEST_F (MenuItemDrawing, ShowsTheTickOfAnItemWithoutIconAsTheFrameworkDoes)
{
    const auto image = drawItem (true, false);

    EXPECT_GT (leftColumn (image, tickColour), 10);
    EXPECT_EQ (rightColumn (image, starColour), 0);
}

TEST_F (MenuItemDrawing, KeepsTheSubmenuArrowAtTheRightEdgeBesideTheStar)
{
    const auto image = drawItem (true, true, true);

    // The arrow is drawn in the text colour within the last 15 columns, while the star still fills
    // the wider right strip.
    EXPECT_GT (pixelsLike (image, tickColour, width - 15, width), 5);
    EXPECT_GT (rightColumn (image, starColour), 20);
}

TEST_F (MenuItemDrawing, WidensEveryItemByTheIconColumn)
{
    int withIconColumn = 0, itemHeight = 0, plainWidth = 0, plainHeight = 0;
    look.getIdealPopupMenuItemSize ("FAVOURITES (12)", false, 0, withIconColumn, itemHeight);
    // The qualified call bypasses VlLook's override and gets the base class size for the same
    // text.
    look.juce::LookAndFeel_V4::getIdealPopupMenuItemSize ("FAVOURITES (12)", false, 0, plainWidth, plainHeight);

    EXPECT_EQ (itemHeight, plainHeight);
    // The extra width is the item height divided by 1.3 and rounded; an item height of 26, for
    // instance, would add 20 pixels.
    EXPECT_EQ (withIconColumn - plainWidth, juce::roundToInt ((float) itemHeight / 1.3f));
}
