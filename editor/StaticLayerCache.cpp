/*
 * Caches a theme-dependent drawing as an image and re-runs the render callback only when the
 * context's physical scale, a six-colour snapshot of the look or the size differs from the last
 * render. Otherwise it just blits the image back at logical size.
 */
#include "StaticLayerCache.h"

#include <cmath>

std::array<juce::uint32, 6> StaticLayerCache::paletteOf (const VlLook& look)
{
    return { look.getAccentColour().getARGB(), look.getSecondaryTextColour().getARGB(),
             look.getPanelColour().getARGB(), look.getOutlineColour().getARGB(),
             look.getTextColour().getARGB(), look.getDimTextColour().getARGB() };
}

void StaticLayerCache::draw (juce::Graphics& g, const VlLook& look, juce::Point<int> size,
                             const std::function<void (juce::Graphics&)>& render)
{
    auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // A non-finite or non-positive scale would give an unusable image size, so it falls back to 1.
    if (! std::isfinite (physicalScale) || physicalScale <= 0.0f)
        physicalScale = 1.0f;

    const auto currentPalette = paletteOf (look);

    // The image starts invalid, so the first draw always renders.
    if (! image.isValid() || scale != physicalScale || palette != currentPalette || imageSize != size)
    {
        scale = physicalScale;
        palette = currentPalette;
        imageSize = size;
        // Example: a 300x200 area at scale 1.5 gives a 450x300 image, and jmax keeps a zero-size
        // area at 1x1.
        image = juce::Image (juce::Image::ARGB,
                             juce::jmax (1, (int) std::ceil ((float) size.x * scale)),
                             juce::jmax (1, (int) std::ceil ((float) size.y * scale)),
                             true);
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        render (imageGraphics);
    }

    if (scale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}
