/*
 * Draws the window's controls in one palette and display typeface, as a LookAndFeel_V4 whose
 * framework colour ids are rewritten from the palette fields by setAccent. applyPalette copies a
 * theme's colours into those fields and then calls setAccent, so the ids follow the latest palette
 * only because that call comes last. The display typeface is built from embedded font bytes, which
 * a table-directory scan checks before the framework is asked to load them; when loading fails,
 * display fonts fall back to the default sans. The draw overrides read the palette fields directly
 * and give status toggles and disabled buttons colours of their own.
 */
#include "VlLook.h"

#include "FontCompat.h"

#include <BinaryData.h>

#include <cmath>

// Fixed rather than part of the palette, so applyPalette leaves status toggles looking the same in
// every theme.
const juce::Colour VlLook::statusOnColour { 0xff55d69c };
const juce::Colour VlLook::statusOffColour { 0xffed6c78 };

// Delegates to the typeface constructor; loadTypeface yields nullptr for unusable bytes, so a
// broken embedded font leaves display text in the default sans instead of failing construction.
VlLook::VlLook()
    : VlLook (loadTypeface (BinaryData::MichromaRegular_ttf, (size_t) BinaryData::MichromaRegular_ttfSize))
{
}

VlLook::VlLook (juce::Typeface::Ptr displayTypeface)
    : typeface (std::move (displayTypeface))
{
    // Fills the framework colour ids from the default palette; without this call, controls would
    // draw in LookAndFeel_V4's own colours until a theme is applied.
    setAccent (accentColour);
}

VlLook::~VlLook()
{
    typeface = nullptr;
}

namespace
{
/** True when the bytes begin with a TrueType or OpenType table directory whose tables, those a
    font cannot be drawn without among them, all lie inside the data.
*/
bool hasCompleteTableDirectory (const void* fontData, size_t numBytes)
{
    // The sfnt header holds the version, the table count and three search fields in 12 bytes; each
    // table record holds the tag, checksum, offset and length in 16.
    constexpr size_t headerSize = 12, recordSize = 16;

    if (fontData == nullptr || numBytes < headerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (fontData);
    // The version tag must be one of the three that mark TrueType or CFF-based OpenType data; a
    // font collection or any other data is rejected here.
    const auto version = juce::ByteOrder::bigEndianInt (bytes);

    if (version != 0x00010000 && version != juce::ByteOrder::bigEndianInt ("true")
        && version != juce::ByteOrder::bigEndianInt ("OTTO"))
        return false;

    const auto numTables = (size_t) juce::ByteOrder::bigEndianShort (bytes + 4);

    // Worked example: 10 tables need 12 + 10 × 16 = 172 bytes of directory. With fewer bytes, the
    // loop below would read records past the end of the data.
    if (numTables == 0 || headerSize + numTables * recordSize > numBytes)
        return false;

    juce::Array<juce::uint32> tags;

    for (size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + headerSize + i * recordSize;
        // Widened to 64 bits so that offset + length, each up to 2^32 - 1, cannot wrap around and
        // slip past the bound check.
        const auto offset = (juce::uint64) juce::ByteOrder::bigEndianInt (record + 8);
        const auto length = (juce::uint64) juce::ByteOrder::bigEndianInt (record + 12);

        if (offset + length > numBytes)
            return false;

        tags.add (juce::ByteOrder::bigEndianInt (record));
    }

    auto hasTable = [&tags] (const char* tag) { return tags.contains (juce::ByteOrder::bigEndianInt (tag)); };

    // Each of these tables must be listed; a directory that lacks any one of them fails even when
    // all its bounds are in range.
    for (const auto* required : { "cmap", "head", "hhea", "hmtx", "maxp", "name" })
        if (! hasTable (required))
            return false;

    // Glyph outlines in one of the two forms, TrueType glyf or CFF, are also required.
    return hasTable ("glyf") || hasTable ("CFF ");
}
} // namespace

juce::Typeface::Ptr VlLook::loadTypeface (const void* fontData, size_t numBytes)
{
    // JUCE 7 dereferences a null face when FreeType cannot open the data, so nothing that is
    // plainly not a whole font file may reach it.
    if (! hasCompleteTableDirectory (fontData, numBytes))
        return nullptr;

    // Reached only for data whose directory passed the scan. A typeface with an empty name also
    // counts as a failed load, so callers see a single nullptr outcome.
    auto loaded = juce::Typeface::createSystemTypefaceFor (fontData, numBytes);

    if (loaded == nullptr || loaded->getName().isEmpty())
        return nullptr;

    return loaded;
}

void VlLook::setAccent (juce::Colour accent)
{
    // Each id below is recomputed from the palette fields, so a caller that changes those fields,
    // as applyPalette does, must call this afterwards for the ids to catch up.
    accentColour = accent;

    setColour (juce::ComboBox::backgroundColourId, panelColour.darker (0.3f));
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::ComboBox::outlineColourId, outlineColour);
    setColour (juce::ComboBox::arrowColourId, accentColour);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff0d1210));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour.withAlpha (0.25f));
    setColour (juce::PopupMenu::textColourId, textColour);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    setColour (juce::TextButton::textColourOffId, textColour);
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    setColour (juce::Label::textColourId, textColour);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0b0f0d));
    setColour (juce::TextEditor::outlineColourId, outlineColour);
    setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    setColour (juce::TextEditor::textColourId, textColour);
    setColour (juce::ToggleButton::tickColourId, accentColour);
    setColour (juce::ToggleButton::tickDisabledColourId, dimTextColour);
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
}

void VlLook::applyPalette (const Theme& theme)
{
    // Colour 0 is the accent, 1 the secondary text, 4 the panel, 5 the outline and 6 the dim text;
    // 2 and 3 feed the window background gradient. The text colour never changes. These fields are
    // set before setAccent because it reads them.
    secondaryTextColour = juce::Colour (theme.colours[1]);
    panelColour = juce::Colour (theme.colours[4]);
    outlineColour = juce::Colour (theme.colours[5]);
    dimTextColour = juce::Colour (theme.colours[6]);
    setAccent (juce::Colour (theme.colours[0]));
}

juce::Font VlLook::getDisplayFont (float height) const
{
    // A null typeface means the embedded font failed to load; this is checked on every call.
    if (typeface == nullptr)
        return fontcompat::makeFont (height);

    return fontcompat::makeFont (typeface, height);
}

bool VlLook::isStatusToggle (const juce::Button& button)
{
    // A button without the property gives false, so plain buttons need nothing set.
    return static_cast<bool> (button.getProperties().getWithDefault ("status", false));
}

juce::Colour VlLook::dimmedIfDisabled (juce::Colour colour, const juce::Button& button)
{
    // Faded towards what lies behind, keeping its hue: a toggle still shows whether it is on,
    // and that it ignores clicks.
    constexpr auto disabledAlpha = 0.4f;
    return button.isEnabled() ? colour : colour.withMultipliedAlpha (disabledAlpha);
}

void VlLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // Inset by half a pixel so the one-pixel outline falls on pixel centres inside the bounds;
    // jmax keeps a button under a pixel wide from giving a negative size. The framework's
    // background colour argument is ignored.
    const juce::Rectangle<float> shape (0.5f, 0.5f,
                                        juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                                        juce::jmax (bounds.getHeight() - 1.0f, 0.0f));
    const auto on = button.getToggleState();
    juce::Colour fill, outline;

    if (isStatusToggle (button))
    {
        // Status toggles ignore the accent and the hover state. On is a strong fill at alpha 0.7,
        // off a faint one at 0.16, and both share a 0.7 outline of their own colour.
        const auto base = on ? statusOnColour : statusOffColour;
        fill = base.withAlpha (on ? 0.7f : 0.16f);
        outline = base.withAlpha (0.7f);
    }
    else if (on)
    {
        // A button's own buttonOnColourId takes precedence over the accent, so one toggle can keep
        // a fixed colour across themes.
        const auto onColour = button.isColourSpecified (juce::TextButton::buttonOnColourId)
                                  ? button.findColour (juce::TextButton::buttonOnColourId)
                                  : accentColour;
        fill = onColour;
        outline = onColour.brighter (0.2f);
    }
    else
    {
        // Off buttons lighten the panel a little more while hovered (0.12 against 0.04) and drop
        // to 80% brightness while pressed.
        fill = panelColour.brighter (shouldDrawButtonAsHighlighted ? 0.12f : 0.04f);

        if (shouldDrawButtonAsDown)
            fill = fill.withMultipliedBrightness (0.8f);

        outline = shouldDrawButtonAsHighlighted ? outlineColour.brighter (0.3f) : outlineColour;
    }

    constexpr auto cornerSize = 5.0f;
    // Fading is applied after every branch has chosen its colours, so each kind of button fades
    // the same way when disabled.
    g.setColour (dimmedIfDisabled (fill, button));
    g.fillRoundedRectangle (shape, cornerSize);
    g.setColour (dimmedIfDisabled (outline, button));
    g.drawRoundedRectangle (shape, cornerSize, 1.0f);
}

juce::Font VlLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button height, capped at 12: a 20 px button gets a 10-high bold font, and any
    // button 24 px or taller gets 12.
    return fontcompat::makeFont (juce::jmin ((float) buttonHeight * 0.5f, 12.0f), juce::Font::bold);
}

void VlLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto on = button.getToggleState();
    juce::Colour colour;

    // On status toggles use the normal text colour over their fill, and off ones a brightened red.
    // Other on toggles get a fixed colour instead of the palette's text colour. Disabled off
    // buttons switch to the dim text colour instead of fading.
    if (isStatusToggle (button))
        colour = dimmedIfDisabled (on ? textColour : statusOffColour.brighter (0.2f), button);
    else if (on)
        colour = dimmedIfDisabled (juce::Colour (0xff0a0d0b), button);
    else
        colour = button.isEnabled() ? textColour : dimTextColour;

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    // Text is inset 4 px on each side and may wrap to two lines, squeezing horizontally down to
    // 80% before it is truncated.
    g.drawFittedText (button.getButtonText(),
                      juce::Rectangle<int> (4, 0, juce::jmax (button.getWidth() - 8, 0), button.getHeight()),
                      juce::Justification::centred, 2, 0.8f);
}

void VlLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    // The same half-pixel inset and negative-size guard as the buttons use.
    const juce::Rectangle<float> shape (0.5f, 0.5f,
                                        (float) juce::jmax (width - 1, 0),
                                        (float) juce::jmax (height - 1, 0));
    g.setColour (panelColour.darker (0.3f));
    g.fillRoundedRectangle (shape, 5.0f);
    g.setColour (outlineColour.brighter (0.15f));
    g.drawRoundedRectangle (shape, 5.0f, 1.0f);

    const auto w = (float) width;
    const auto midY = (float) height * 0.5f;
    juce::Path arrow;
    // The arrow is a triangle 8 px wide and 5 px tall, between 20 and 12 px from the right edge
    // and centred vertically; the button bounds passed in are ignored.
    arrow.addTriangle (w - 20.0f, midY - 2.0f, w - 12.0f, midY - 2.0f, w - 16.0f, midY + 3.0f);
    g.setColour (accentColour);
    g.fillPath (arrow);
}

juce::Font VlLook::getComboBoxFont (juce::ComboBox&)
{
    return fontcompat::makeFont (13.0f);
}

void VlLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPos, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto left = (float) x;

    // A slider holding no finite value has no position: the rectangles below would convert it to
    // whole pixels, which is undefined for a NaN.
    if (! std::isfinite (sliderPos))
        sliderPos = left;
    const auto cy = (float) y + (float) height * 0.5f;

    g.setColour (outlineColour);
    // The track is 6 px tall and centred on the slider's vertical middle.
    g.fillRoundedRectangle (left, cy - 3.0f, (float) width, 6.0f, 3.0f);

    g.setColour (slider.isEnabled() ? secondaryTextColour : dimTextColour);
    // The fill runs from the left edge to sliderPos; jmin and jmax turn a position left of the
    // track into an empty fill rather than a negative width.
    g.fillRoundedRectangle (juce::jmin (sliderPos, left), cy - 3.0f, juce::jmax (sliderPos - left, 0.0f), 6.0f, 3.0f);

    constexpr auto thumbDiameter = 12.0f;
    g.setColour (textColour);
    // The 12 px thumb is centred on sliderPos.
    g.fillEllipse (sliderPos - thumbDiameter * 0.5f, cy - thumbDiameter * 0.5f, thumbDiameter, thumbDiameter);
}

void VlLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPosProportional, float rotaryStartAngle,
                               float rotaryEndAngle, juce::Slider& slider)
{
    // As in drawLinearSlider: a value that is not finite draws as the start of the travel.
    if (! std::isfinite (sliderPosProportional))
        sliderPosProportional = 0.0f;

    // A 4 px margin on each side, and r is half the smaller side left. Example: a 160 × 160 knob
    // gives w = h = 152 and r = 76, so it is large, with a 7 px line and arcs of radius 69; a 60 ×
    // 60 knob gives r = 26, a 3.5 px line and an arc radius of 22.5.
    const auto w = (float) juce::jmax (width - 8, 0);
    const auto h = (float) juce::jmax (height - 8, 0);
    const auto r = juce::jmin (w, h) * 0.5f;
    const auto cx = (float) x + 4.0f + w * 0.5f;
    const auto cy = (float) y + 4.0f + h * 0.5f;

    // Only the large SHADOW knob passes this; the other knobs of the window are drawn small.
    const auto large = r > 60.0f;
    const auto t = large ? 7.0f : 3.5f;
    // Angles are in radians, clockwise from twelve o'clock, as the framework's rotary parameters
    // are; the value angle is a linear blend between start and end.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // The body's radius is 0.8 r, so the arcs at r - t lie outside it whenever t < 0.2 r; for r =
    // 76 the body radius is 60.8 and the arc radius 69.
    const auto bodyDiameter = 1.6f * r;
    const juce::Rectangle<float> body (cx - bodyDiameter * 0.5f, cy - bodyDiameter * 0.5f, bodyDiameter, bodyDiameter);
    g.setGradientFill (juce::ColourGradient (panelColour.brighter (0.25f), cx - 0.3f * r, cy - 0.4f * r,
                                             panelColour.darker (0.6f), cx + r, cy + r, true));
    g.fillEllipse (body);
    g.setColour (outlineColour);
    g.drawEllipse (body, 1.0f);

    // A knob too small for its line width has no arcs: paths skip arcs of a radius of 0 or less.
    const auto arcRadius = r - t;
    const juce::PathStrokeType stroke (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (outlineColour.brighter (0.1f));
    g.strokePath (track, stroke);

    juce::Path valueArc;
    valueArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);

    // Large knobs get a faint glow, 2.6 times the line width, under the value arc. It is drawn
    // first so that the arc covers its middle.
    if (large)
    {
        g.setColour (accentColour.withAlpha (0.18f));
        g.strokePath (valueArc, juce::PathStrokeType (2.6f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Disabled knobs draw the value arc in the dim text colour, while the glow keeps the accent
    // colour.
    if (! slider.isEnabled())
        g.setColour (dimTextColour);
    else
        g.setColour (large ? accentColour : secondaryTextColour);

    g.strokePath (valueArc, stroke);

    const auto dotDiameter = large ? 9.0f : 5.0f;
    // The dot sits at 0.62 r along the value angle. Sine gives x and negative cosine gives y, so
    // an angle of 0 points straight up.
    const auto dotX = cx + std::sin (angle) * 0.62f * r;
    const auto dotY = cy - std::cos (angle) * 0.62f * r;
    g.setColour (textColour);
    g.fillEllipse (dotX - dotDiameter * 0.5f, dotY - dotDiameter * 0.5f, dotDiameter, dotDiameter);
}

void VlLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColourToUse)
{
    // The framework draws an icon in place of the tick.
    if (isSeparator || icon == nullptr)
    {
        LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                           shortcutKeyText, icon, textColourToUse);
        return;
    }

    // The framework's layout, with the icon column added between the text and the submenu arrow.
    auto r = area.reduced (1);

    // Only active items highlight. Otherwise a caller's textColourToUse replaces the menu's text
    // colour, and inactive items draw at half alpha.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        const auto colour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // Side padding is 5 px, or a twentieth of the width for items narrower than 100 px.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    // The font is capped so that 1.3 times its height fits the row, and the same cap sizes the
    // tick and icon columns. Example: a 24 px item shrinks to 22, which gives a font of at most
    // about 16.9 and columns 17 px wide.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    const auto tickArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea.reduced (tickArea.getWidth() / 5, 0), true));
    }

    // The submenu arrow is taken from the right first, followed by 4 px of space.
    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
        r.removeFromRight (4);
    }

    // Taken after the arrow, the icon column sits between the text and the arrow, with a 3 px gap
    // before the text; shortcutKeyText is never drawn on this path.
    const auto iconArea = r.removeFromRight (juce::roundToInt (maxFontHeight)).toFloat();
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    // Icons are centred, only ever shrunk to fit, and drawn at half opacity for inactive items.
    icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                      isActive ? 1.0f : 0.5f);
}

void VlLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight)
{
    LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);

    // Every non-separator item is widened by idealHeight / 1.3, with or without an icon, which is
    // close to the width of the icon column drawn above.
    if (! isSeparator)
        idealWidth += juce::roundToInt ((float) idealHeight / 1.3f);
}
