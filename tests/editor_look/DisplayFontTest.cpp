/*
 * Checks the look's embedded display typeface and the logo image. The display font must keep the
 * asked height and draw glyphs. loadTypeface must reject data that is not a whole, valid font, and
 * a look built from a failed load must fall back to the default sans. The logo must decode with
 * transparency, at proportions and a size that fit the top bar.
 */
#include "LookTestSupport.h"

#include <BinaryData.h>

namespace
{
// A glyph counts as present when the laid-out text's outline has a non-empty bounding box.
bool hasGlyphFor (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return ! outline.getBounds().isEmpty();
}

using DisplayFont = LookTest;

TEST_F (DisplayFont, IsTheEmbeddedMichromaAtTheAskedHeight)
{
    for (const auto height : { 12.0f, 15.0f, 32.0f })
    {
        const auto font = look.getDisplayFont (height);
        EXPECT_EQ (font.getTypefaceName(), "Michroma");
        EXPECT_FLOAT_EQ (font.getHeight(), height);
        EXPECT_TRUE (hasGlyphFor (font, "A"));
    }
}

TEST_F (DisplayFont, UnreadableFontDataGivesNoTypeface)
{
    const juce::String garbage ("this is not a TrueType font, only some text that is long enough to look like one");

    // Truncated copies of the embedded font, and a full copy with its first byte changed, must
    // each give null, while the untouched data loads.
    const juce::MemoryBlock directoryOnly (BinaryData::MichromaRegular_ttf, 64);
    const juce::MemoryBlock firstHalf (BinaryData::MichromaRegular_ttf, (size_t) BinaryData::MichromaRegular_ttfSize / 2);
    juce::MemoryBlock notAFontVersion (BinaryData::MichromaRegular_ttf, (size_t) BinaryData::MichromaRegular_ttfSize);
    notAFontVersion[0] = 'X';

    EXPECT_EQ (VlLook::loadTypeface (nullptr, 0), nullptr);
    EXPECT_EQ (VlLook::loadTypeface (garbage.toRawUTF8(), garbage.getNumBytesAsUTF8()), nullptr);
    EXPECT_EQ (VlLook::loadTypeface (directoryOnly.getData(), directoryOnly.getSize()), nullptr);
    EXPECT_EQ (VlLook::loadTypeface (firstHalf.getData(), firstHalf.getSize()), nullptr);
    EXPECT_EQ (VlLook::loadTypeface (notAFontVersion.getData(), notAFontVersion.getSize()), nullptr);
    EXPECT_NE (VlLook::loadTypeface (BinaryData::MichromaRegular_ttf, (size_t) BinaryData::MichromaRegular_ttfSize), nullptr);
}

TEST_F (DisplayFont, FallsBackToTheDefaultSansWithGlyphsWhenTheFontDoesNotLoad)
{
    const char garbage[] = "\x00\x01\x00\x00 definitely not a font";
    // The look is built from the null typeface of a failed load, so its display font must fall
    // back to the default sans at the asked height.
    const VlLook fallback (VlLook::loadTypeface (garbage, sizeof (garbage)));

    const auto font = fallback.getDisplayFont (15.0f);
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
    EXPECT_TRUE (hasGlyphFor (font, "A"));
}

TEST_F (DisplayFont, LogoDecodesToAnImageWithTransparentAndOpaquePixels)
{
    const auto logo = juce::ImageCache::getFromMemory (BinaryData::orvanelogo_png, BinaryData::orvanelogo_pngSize);
    ASSERT_TRUE (logo.isValid());
    EXPECT_TRUE (logo.hasAlphaChannel());

    // Drawn within 116 x 30 in the top bar: the same proportions, at least that many pixels.
    EXPECT_GE (logo.getWidth(), 116);
    // Width over height must lie within 0.1 of 116 / 30, about 3.87, so the logo fills its space
    // without distortion.
    EXPECT_NEAR ((double) logo.getWidth() / logo.getHeight(), 116.0 / 30.0, 0.1);
    EXPECT_EQ (logo.getPixelAt (0, 0).getAlpha(), 0);

    // More than a twentieth of the pixels must be nearly opaque (alpha above 200), so the image is
    // not mostly blank.
    int opaque = 0;
    for (int y = 0; y < logo.getHeight(); ++y)
        for (int x = 0; x < logo.getWidth(); ++x)
            opaque += logo.getPixelAt (x, y).getAlpha() > 200 ? 1 : 0;

    EXPECT_GT (opaque, logo.getWidth() * logo.getHeight() / 20);
}
} // namespace
