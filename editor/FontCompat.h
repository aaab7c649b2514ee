#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fonts built the same way with JUCE 7 and JUCE 8 (which builds them from juce::FontOptions). */
namespace fontcompat
{
/** The default sans at a height with style flags (juce::Font::bold ...). */
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
   #else
    return juce::Font (height, styleFlags);
   #endif
}

/** A font of a typeface at a height (no point height). */
inline juce::Font makeFont (juce::Typeface::Ptr typeface, float height)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
   #else
    juce::Font font (typeface);
    font.setHeight (height);
    return font;
   #endif
}
} // namespace fontcompat
