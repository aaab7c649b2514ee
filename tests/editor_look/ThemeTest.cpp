/*
 * Checks the theme table and how applying a theme sets the look's palette and the colour ids it
 * drives. paletteOf maps a theme's colour slots to the palette a look should hold. colourIdCases
 * lists each driven id with the palette colour or fixed value it must have, and expectPalette and
 * expectColourIds compare a look against both. Tests cover the default palette, every pair of
 * themes applied in turn, the fixed text colour, inheritance by child components, and ids the look
 * leaves at framework defaults.
 */
#include "LookTestSupport.h"

#include <Themes.h>

#include <functional>
#include <string>

namespace
{
TEST (ThemeTable, HoldsTheThreeThemesInOrder)
{
    // A theme's name and its seven packed colours, compared slot by slot with the table entry at
    // the same index.
    struct Expected { std::string name; std::array<juce::uint32, 7> colours; };
    const std::array<Expected, 3> expected { {
        { "Glow Moss",   { 0xffb6d93b, 0xff93ad9c, 0xff1e3026, 0xff080d0a, 0xff131d17, 0xff26382e, 0xff7c9085 } },
        { "Amber",       { 0xffe87a24, 0xffb3a490, 0xff241d18, 0xff090a0c, 0xff17181c, 0xff2b2e38, 0xff7f8594 } },
        { "Shadow Cyan", { 0xff38bdf8, 0xff8ea7b8, 0xff162834, 0xff070a0d, 0xff111b22, 0xff213542, 0xff738b9c } },
    } };

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (std::string (themeTable[i].name), expected[i].name);
        EXPECT_EQ (themeTable[i].colours, expected[i].colours);
    }
}

/** The palette a look should hold after a theme: the text colour never changes. */
struct Palette
{
    juce::Colour accent, secondaryText, panel, outline, text, dimText;
};

Palette paletteOf (const Theme& theme)
{
    // Slots 0, 1, 4, 5 and 6 give accent, secondary text, panel, outline and dim text; slots 2 and
    // 3 are not read here, and text is one fixed value.
    return { juce::Colour (theme.colours[0]), juce::Colour (theme.colours[1]), juce::Colour (theme.colours[4]),
             juce::Colour (theme.colours[5]), juce::Colour (0xffe8f0ec), juce::Colour (theme.colours[6]) };
}

struct ColourIdCase
{
    const char* name;
    int id;
    // Builds the colour an id should hold from a palette, so one table serves every theme.
    std::function<juce::Colour (const Palette&)> expected;
};

const std::vector<ColourIdCase>& colourIdCases()
{
    // Several ids hold fixed colours in every theme, such as the menu background and the text of
    // an on button; the slider text box outline has alpha 0.
    static const std::vector<ColourIdCase> cases {
        { "combo background",       juce::ComboBox::backgroundColourId,              [] (auto& p) { return p.panel.darker (0.3f); } },
        { "combo text",             juce::ComboBox::textColourId,                    [] (auto& p) { return p.text; } },
        { "combo outline",          juce::ComboBox::outlineColourId,                 [] (auto& p) { return p.outline; } },
        { "combo arrow",            juce::ComboBox::arrowColourId,                   [] (auto& p) { return p.accent; } },
        { "menu background",        juce::PopupMenu::backgroundColourId,             [] (auto&)   { return juce::Colour (0xff0d1210); } },
        { "menu highlight",         juce::PopupMenu::highlightedBackgroundColourId,  [] (auto& p) { return p.accent.withAlpha (0.25f); } },
        { "menu text",              juce::PopupMenu::textColourId,                   [] (auto& p) { return p.text; } },
        { "menu highlighted text",  juce::PopupMenu::highlightedTextColourId,        [] (auto&)   { return juce::Colour (0xffffffff); } },
        { "button text off",        juce::TextButton::textColourOffId,               [] (auto& p) { return p.text; } },
        { "button text on",         juce::TextButton::textColourOnId,                [] (auto&)   { return juce::Colour (0xff000000); } },
        { "label text",             juce::Label::textColourId,                       [] (auto& p) { return p.text; } },
        { "editor background",      juce::TextEditor::backgroundColourId,            [] (auto&)   { return juce::Colour (0xff0b0f0d); } },
        { "editor outline",         juce::TextEditor::outlineColourId,               [] (auto& p) { return p.outline; } },
        { "editor focused outline", juce::TextEditor::focusedOutlineColourId,        [] (auto& p) { return p.accent; } },
        { "editor text",            juce::TextEditor::textColourId,                  [] (auto& p) { return p.text; } },
        { "tick",                   juce::ToggleButton::tickColourId,                [] (auto& p) { return p.accent; } },
        { "tick disabled",          juce::ToggleButton::tickDisabledColourId,        [] (auto& p) { return p.dimText; } },
        { "slider text box text",   juce::Slider::textBoxTextColourId,               [] (auto& p) { return p.text; } },
        { "slider text box outline", juce::Slider::textBoxOutlineColourId,           [] (auto&)   { return juce::Colour (0x00000000); } },
    };
    return cases;
}

void expectColourIds (const VlLook& look, const Palette& palette)
{
    for (const auto& c : colourIdCases())
    {
        SCOPED_TRACE (c.name);
        // Each id must be set in the look itself, not merely inherited, and must hold the colour
        // derived from the palette.
        EXPECT_TRUE (look.isColourSpecified (c.id));
        EXPECT_EQ (look.findColour (c.id), c.expected (palette));
    }
}

void expectPalette (const VlLook& look, const Palette& palette)
{
    EXPECT_EQ (look.getAccentColour(), palette.accent);
    EXPECT_EQ (look.getSecondaryTextColour(), palette.secondaryText);
    EXPECT_EQ (look.getPanelColour(), palette.panel);
    EXPECT_EQ (look.getOutlineColour(), palette.outline);
    EXPECT_EQ (look.getTextColour(), palette.text);
    EXPECT_EQ (look.getDimTextColour(), palette.dimText);
}

using LookPalette = LookTest;

TEST_F (LookPalette, NewLookHoldsTheDefaultPaletteInEveryColourId)
{
    // A look that has never had a theme applied must already set every driven id from these
    // defaults.
    const Palette defaults { juce::Colour (0xffa3c940), juce::Colour (0xff8fa89a), juce::Colour (0xff15201a),
                             juce::Colour (0xff26382e), juce::Colour (0xffe8f0ec), juce::Colour (0xff7c9085) };
    expectPalette (look, defaults);
    expectColourIds (look, defaults);
}

TEST_F (LookPalette, EachThemeRewritesEveryColourIdFromItsPalette)
{
    // Every order of themes: a colour id left over from the previous theme shows as a mismatch.
    for (const auto first : { 0, 1, 2 })
    {
        for (const auto second : { 0, 1, 2 })
        {
            SCOPED_TRACE (std::string (themeTable[(size_t) first].name) + " then " + themeTable[(size_t) second].name);
            look.applyPalette (themeTable[(size_t) first]);
            look.applyPalette (themeTable[(size_t) second]);
            // Only the second theme's palette counts, so any id still holding the first theme's
            // colour fails.
            expectPalette (look, paletteOf (themeTable[(size_t) second]));
            expectColourIds (look, paletteOf (themeTable[(size_t) second]));
        }
    }
}

TEST_F (LookPalette, TextColourIsTheSameInEveryTheme)
{
    for (const auto& theme : themeTable)
    {
        look.applyPalette (theme);
        EXPECT_EQ (look.getTextColour(), juce::Colour (0xffe8f0ec)) << theme.name;
    }
}

// The child gets the look through its parent, so its colours follow applyPalette without the look
// being set again. The parent's look is reset to null before both components go out of scope.
TEST_F (LookPalette, ChildComponentsSeeTheAccentOfANewTheme)
{
    juce::Component parent;
    juce::Label child;
    parent.addAndMakeVisible (child);
    parent.setLookAndFeel (&look);

    look.applyPalette (themeTable[1]);
    EXPECT_EQ (child.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (themeTable[1].colours[0]).withAlpha (0.25f));
    EXPECT_EQ (child.findColour (juce::Label::textColourId), juce::Colour (0xffe8f0ec));

    parent.setLookAndFeel (nullptr);
}

TEST_F (LookPalette, ColourIdsTheLookDoesNotDriveKeepTheDarkSchemeDefaults)
{
    // A fresh LookAndFeel_V4 supplies the framework defaults; each id that the look does not drive
    // must still equal them, and failures print the id in hex.
    const juce::LookAndFeel_V4 framework;

    for (const auto id : { (int) juce::ScrollBar::thumbColourId, (int) juce::TooltipWindow::backgroundColourId,
                           (int) juce::TextButton::buttonColourId, (int) juce::Slider::thumbColourId })
        EXPECT_EQ (look.findColour (id), framework.findColour (id)) << std::hex << id;
}
} // namespace
