/*
 * Checks how the look fills text buttons. Status toggles, whose "status" property is true, fill
 * with the on or off status colour at a fixed alpha in every theme and mouse state. Plain buttons
 * fill with the panel colour, brightened by hover and press, while off, and with the accent while
 * on. Each test sets the toggle and mouse state, snapshots the button and samples its centre
 * pixel; other tests cover tiny sizes and the button font.
 */
#include "LookTestSupport.h"

#include <Themes.h>

namespace
{
/** A text button without text, drawn with the look: its centre shows the flat fill. */
class ButtonDrawing : public LookTest
{
protected:
    ButtonDrawing()
    {
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 80, 30);
    }

    ~ButtonDrawing() override
    {
        button.setLookAndFeel (nullptr);
    }

    juce::Colour fillAtCentre()
    {
        // A snapshot at scale 1 has one pixel per unit, so (40, 15) is the middle of the 80 x 30
        // bounds.
        const auto snapshot = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        return snapshot.getPixelAt (40, 15);
    }

    void show (bool on, juce::Button::ButtonState state)
    {
        // No notification is sent; setState then gives the mouse state the look draws for.
        button.setToggleState (on, juce::dontSendNotification);
        button.setState (state);
    }

    juce::TextButton button;
};

struct ButtonCase
{
    const char* name;
    bool on;
    juce::Button::ButtonState state;
};

// The plain-button test pairs its expected colours with these entries by index, so their order
// matters.
const ButtonCase everyState[] {
    { "off",          false, juce::Button::buttonNormal },
    { "off, hovered", false, juce::Button::buttonOver },
    { "off, pressed", false, juce::Button::buttonDown },
    { "on",           true,  juce::Button::buttonNormal },
    { "on, hovered",  true,  juce::Button::buttonOver },
    { "on, pressed",  true,  juce::Button::buttonDown },
};

TEST_F (ButtonDrawing, StatusToggleIsGreenWhenOnAndRedWhenOffWhateverTheThemeAndMouse)
{
    button.getProperties().set ("status", true);

    for (const auto& theme : themeTable)
    {
        look.applyPalette (theme);

        for (const auto& c : everyState)
        {
            SCOPED_TRACE (std::string (theme.name) + ", " + c.name);
            show (c.on, c.state);
            // The mouse state never changes the fill: on is statusOnColour at alpha 0.7 and off is
            // statusOffColour at 0.16.
            const auto expected = c.on ? VlLook::statusOnColour.withAlpha (0.7f)
                                       : VlLook::statusOffColour.withAlpha (0.16f);
            EXPECT_TRUE (coloursMatch (fillAtCentre(), expected));
        }
    }
}

TEST_F (ButtonDrawing, StatusColoursAreGreenAndRed)
{
    EXPECT_EQ (VlLook::statusOnColour, juce::Colour (0xff55d69c));
    EXPECT_EQ (VlLook::statusOffColour, juce::Colour (0xffed6c78));
}

TEST_F (ButtonDrawing, PlainButtonShowsHoverAndPressWhileOffAndTheAccentWhileOn)
{
    // Expected fills follow everyState's order. Off brightens the panel by 0.04 and hovered by
    // 0.12, pressed takes the hovered fill to 80% brightness, and all three on states show the
    // accent.
    look.applyPalette (themeTable[2]);
    const auto panel = look.getPanelColour();
    const auto accent = look.getAccentColour();

    const juce::Colour expected[] {
        panel.brighter (0.04f),
        panel.brighter (0.12f),
        panel.brighter (0.12f).withMultipliedBrightness (0.8f),
        accent, accent, accent,
    };

    for (size_t i = 0; i < std::size (everyState); ++i)
    {
        SCOPED_TRACE (everyState[i].name);
        show (everyState[i].on, everyState[i].state);
        EXPECT_TRUE (coloursMatch (fillAtCentre(), expected[i]));
    }
}

// The button's own buttonOnColourId replaces the accent while on; while off the button still shows
// the panel brightened by 0.04.
TEST_F (ButtonDrawing, ButtonWithItsOwnOnColourShowsItWhileOn)
{
    const juce::Colour own (themeTable[1].colours[0]);
    button.setColour (juce::TextButton::buttonOnColourId, own);

    show (true, juce::Button::buttonNormal);
    EXPECT_TRUE (coloursMatch (fillAtCentre(), own));

    show (false, juce::Button::buttonNormal);
    EXPECT_TRUE (coloursMatch (fillAtCentre(), look.getPanelColour().brighter (0.04f)));
}

// A status property of false draws the button as plain, so it shows the accent while on.
TEST_F (ButtonDrawing, StatusPropertySetToFalseMakesAPlainButton)
{
    button.getProperties().set ("status", false);
    show (true, juce::Button::buttonNormal);
    EXPECT_TRUE (coloursMatch (fillAtCentre(), look.getAccentColour()));
}

// Sizes 0 to 2 with text must paint without failing; no pixel is checked.
TEST_F (ButtonDrawing, ButtonTooSmallForItsShapeDrawsWithoutFailing)
{
    for (const auto size : { 0, 1, 2 })
    {
        button.setSize (size, size);
        button.setButtonText ("ON");
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);
    }
}

TEST_F (ButtonDrawing, ButtonTextFontIsTheBoldDefaultSansAtHalfTheHeightUpTo12)
{
    // Half the height, capped at 12: a height of 16 gives 8, and 24 and 40 both give 12.
    for (const auto& [height, expected] : { std::pair { 16, 8.0f }, std::pair { 24, 12.0f }, std::pair { 40, 12.0f } })
    {
        const auto font = look.getTextButtonFont (button, height);
        EXPECT_FLOAT_EQ (font.getHeight(), expected) << height;
        EXPECT_TRUE (font.isBold());
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }
}
} // namespace
