/*
 * Checks how the look draws rotary knobs, linear sliders and combo boxes by painting them into
 * images and sampling pixels. A knob's value arc is sampled straight above its centre, where the
 * expected colour depends on the knob's size, the position and the slider's enabled state. Other
 * tests check that knobs too small for their lines stay near their centre, that non-finite
 * positions draw like the start of the travel, and the combo box's fill and font. Every test
 * starts from theme 0.
 */
#include "LookTestSupport.h"

#include <Themes.h>

#include <cmath>
#include <limits>

namespace
{
// The travel spans 1.6 pi radians, from 1.2 pi to 2.8 pi.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

class SliderDrawing : public LookTest
{
protected:
    SliderDrawing()
    {
        look.applyPalette (themeTable[0]);
    }

    juce::Image drawRotary (int size, float proportion)
    {
        // The image is 8 pixels larger than the knob on each axis; the knob is drawn at the
        // top-left corner.
        juce::Image image (juce::Image::ARGB, size + 8, size + 8, true);
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, size, size, proportion, startAngle, endAngle, slider);
        return image;
    }

    juce::Image drawLinear (float sliderPos)
    {
        juce::Image image (juce::Image::ARGB, 220, 20, true);
        juce::Graphics g (image);
        look.drawLinearSlider (g, 10, 0, 200, 20, sliderPos, 10.0f, 210.0f, juce::Slider::LinearHorizontal, slider);
        return image;
    }

    juce::Slider slider;
};

/** The middle of the value arc straight above the centre (12 o'clock lies inside the knob's travel). */
juce::Colour valueArcAtTop (const juce::Image& knob, int size, bool large)
{
    // The arc's centre line lies t inside the radius r, where w is the size less 8. For size 200:
    // w = 192, r = 96, t = 7, so the sample is at (100, 100 - 89) = (100, 11).
    const auto w = (float) (size - 8);
    const auto r = w * 0.5f;
    const auto t = large ? 7.0f : 3.5f;
    const auto cx = 4.0f + w * 0.5f;
    const auto cy = 4.0f + w * 0.5f;
    return knob.getPixelAt ((int) std::floor (cx), (int) std::floor (cy - (r - t)));
}

// The radius is (size - 8) / 2, so size 128 gives 60 and a small knob whose arc uses the secondary
// text colour, while 129 gives 60.5 and a large knob whose arc uses the accent.
TEST_F (SliderDrawing, KnobIsLargeOnlyWhenItsRadiusExceeds60)
{
    struct Case { int size; bool large; };

    for (const auto c : { Case { 128, false }, Case { 129, true }, Case { 240, true }, Case { 60, false } })
    {
        SCOPED_TRACE (c.size);
        const auto knob = drawRotary (c.size, 1.0f);
        const auto expected = c.large ? look.getAccentColour() : look.getSecondaryTextColour();
        EXPECT_TRUE (coloursMatch (valueArcAtTop (knob, c.size, c.large), expected));
    }
}

TEST_F (SliderDrawing, KnobArcFollowsANewThemeAndGreysOutWhenDisabled)
{
    look.applyPalette (themeTable[1]);
    EXPECT_TRUE (coloursMatch (valueArcAtTop (drawRotary (200, 1.0f), 200, true), look.getAccentColour()));

    // Disabling turns the arc to the dim text colour for a large knob (200) and for a small one
    // (100).
    slider.setEnabled (false);
    EXPECT_TRUE (coloursMatch (valueArcAtTop (drawRotary (200, 1.0f), 200, true), look.getDimTextColour()));
    EXPECT_TRUE (coloursMatch (valueArcAtTop (drawRotary (100, 1.0f), 100, false), look.getDimTextColour()));
}

TEST_F (SliderDrawing, KnobAtItsStartShowsTheTrackWhereTheValueArcWouldBe)
{
    // At proportion 0 the value arc is empty, so the same pixel shows the track: the outline
    // colour brightened by 0.1.
    const auto knob = drawRotary (100, 0.0f);
    EXPECT_TRUE (coloursMatch (valueArcAtTop (knob, 100, false), look.getOutlineColour().brighter (0.1f)));
}

TEST_F (SliderDrawing, KnobTooSmallForItsLinesDrawsOnlyAroundItsCentre)
{
    // Below 8 pixels the radius is 0 and only the pointer dot (diameter 5) remains.
    for (const auto& [width, height] : { std::pair { 0, 0 }, std::pair { 6, 6 }, std::pair { 7, 40 }, std::pair { 40, 3 }, std::pair { 9, 9 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        {
            juce::Graphics g (image);
            look.drawRotarySlider (g, 30, 30, width, height, 0.7f, startAngle, endAngle, slider);
        }

        // The knob is drawn at (30, 30) and inset 4 pixels, hence the centre at 34 plus half of w
        // and h. For 9 x 9: w = h = 1, reach = 4 and the centre is (34.5, 34.5).
        const auto w = (float) juce::jmax (width - 8, 0);
        const auto h = (float) juce::jmax (height - 8, 0);
        const auto reach = juce::jmin (w, h) * 0.5f + 3.5f;
        const juce::Point<float> centre (34.0f + w * 0.5f, 34.0f + h * 0.5f);

        // At least one pixel must be painted, and every painted pixel's centre must lie within
        // reach of the centre on both axes.
        int painted = 0, beyondReach = 0;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (image.getPixelAt (x, y).getAlpha() == 0)
                    continue;

                ++painted;
                const auto offset = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f) - centre;
                if (std::abs (offset.x) > reach || std::abs (offset.y) > reach)
                    ++beyondReach;
            }
        }

        EXPECT_GT (painted, 0);
        EXPECT_EQ (beyondReach, 0);
    }
}

TEST_F (SliderDrawing, LinearSliderFillsTheTrackUpToTheThumbOnly)
{
    // Sampled 20 pixels right of the track's start: far from the thumb in both cases.
    EXPECT_TRUE (coloursMatch (drawLinear (10.0f).getPixelAt (30, 10), look.getOutlineColour()));
    // At 150 the track left of the thumb shows the secondary text colour, the part at 180 the
    // outline, and the thumb itself at 150 the text colour.
    EXPECT_TRUE (coloursMatch (drawLinear (150.0f).getPixelAt (30, 10), look.getSecondaryTextColour()));
    EXPECT_TRUE (coloursMatch (drawLinear (150.0f).getPixelAt (180, 10), look.getOutlineColour()));
    EXPECT_TRUE (coloursMatch (drawLinear (150.0f).getPixelAt (150, 10), look.getTextColour()));

    // Disabled, the filled part of the track turns to the dim text colour.
    slider.setEnabled (false);
    EXPECT_TRUE (coloursMatch (drawLinear (150.0f).getPixelAt (30, 10), look.getDimTextColour()));
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // The loops run over a's size only, so callers compare images drawn at one size.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

TEST_F (SliderDrawing, APositionThatIsNotFiniteDrawsAsTheStartOfTheTravel)
{
    // NaN and both infinities must draw exactly like the start: position 10 for the linear slider,
    // and proportion 0 for a small and a large knob.
    for (const auto position : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (position);
        EXPECT_TRUE (samePixels (drawLinear (position), drawLinear (10.0f)));
        EXPECT_TRUE (samePixels (drawRotary (100, position), drawRotary (100, 0.0f)));
        EXPECT_TRUE (samePixels (drawRotary (200, position), drawRotary (200, 0.0f)));
    }
}

TEST_F (SliderDrawing, ComboBoxFillsWithTheDarkenedPanelAndUsesThePlainSansAt13)
{
    juce::ComboBox box;
    juce::Image image (juce::Image::ARGB, 120, 24, true);
    {
        juce::Graphics g (image);
        look.drawComboBox (g, 120, 24, false, 0, 0, 120, 24, box);
    }
    // (40, 12) lies in the box's fill, left of the arrow; (104, 11) lies on the arrow, drawn in
    // the accent.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 12), look.getPanelColour().darker (0.3f)));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (104, 11), look.getAccentColour()));

    // The box's font is 13 high and not bold.
    const auto font = look.getComboBoxFont (box);
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    EXPECT_FALSE (font.isBold());
}
} // namespace
