#pragma once

#include "Themes.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The look and feel of the whole window: its colour palette, its display typeface and the
    drawing of buttons, combo boxes and sliders.

    A button whose component property "status" is true is a status toggle: green while it is on,
    red while it is off, whatever the theme. A disabled button of any kind is drawn faded.
*/
class VlLook : public juce::LookAndFeel_V4
{
public:
    /** The default palette and the embedded display typeface. */
    VlLook();

    /** The default palette with a given display typeface; nullptr draws display text in the
        default sans.
    */
    explicit VlLook (juce::Typeface::Ptr displayTypeface);

    ~VlLook() override;

    static const juce::Colour statusOnColour;
    static const juce::Colour statusOffColour;

    /** A typeface made from the bytes of a font file, or nullptr when they are not a usable font. */
    static juce::Typeface::Ptr loadTypeface (const void* fontData, size_t numBytes);

    /** Sets the accent and rewrites every framework colour id the look drives from the palette. */
    void setAccent (juce::Colour accent);

    /** Colours 1, 4, 5, 6 of the theme, then setAccent (colour 0). */
    void applyPalette (const Theme& theme);

    juce::Colour getAccentColour() const          { return accentColour; }
    juce::Colour getSecondaryTextColour() const   { return secondaryTextColour; }
    juce::Colour getPanelColour() const           { return panelColour; }
    juce::Colour getOutlineColour() const         { return outlineColour; }
    juce::Colour getTextColour() const            { return textColour; }
    juce::Colour getDimTextColour() const         { return dimTextColour; }

    /** The embedded display typeface at a height; the default sans if it failed to load. */
    juce::Font getDisplayFont (float height) const;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** Draws an item's icon in a column of its own at the right, so that a ticked item with an
        icon (the current preset among the favourites) shows both; other items as the framework does.
        Items with an icon show no shortcut text.
    */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    /** The framework's size, widened by the icon column. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    static bool isStatusToggle (const juce::Button&);
    static juce::Colour dimmedIfDisabled (juce::Colour, const juce::Button&);

    juce::Colour accentColour        { 0xffa3c940 };
    juce::Colour secondaryTextColour { 0xff8fa89a };
    juce::Colour panelColour         { 0xff15201a };
    juce::Colour outlineColour       { 0xff26382e };
    juce::Colour textColour          { 0xffe8f0ec };
    juce::Colour dimTextColour       { 0xff7c9085 };
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VlLook)
};
