/*
 * Renders the parts of the window that depend only on theme, page and layer into a cached image,
 * and copies that image on each paint. draw compares the requested Scene and the display's
 * physical pixel scale with those of the cached image, and re-renders only when either differs.
 * render paints the gradient, the top band, the logo, the titles and the subtitle, plus the
 * section panels and captions of the LAYERS page. The caller's paintPageParts draws into the same
 * image, so what it paints must depend only on the scene.
 */
#include "WindowBackground.h"
#include "FontCompat.h"
#include "Themes.h"
#include "VlLook.h"

namespace
{
// Must match VelunderEditor::width and height, because the image and every coordinate below assume
// 1120 × 800.
constexpr int windowWidth = 1120;
constexpr int windowHeight = 800;

const char* pageSubtitle (int page)
{
    // Any page other than 1 or 2 gets the LAYERS subtitle.
    switch (page)
    {
        case 1:  return "OUTPUT CHAIN   /   SATURATION  >  COMPRESSOR  >  CLIPPER  >  LIMITER";
        case 2:  return "PITCH TRACKING   /   NOTE SYNC   /   YOUR DEFAULTS";
        default: return "176 SOUNDS   /   3 LAYERS   /   SELECT A LAYER TO EDIT";
    }
}
} // namespace

void WindowBackground::draw (juce::Graphics& g, const Scene& scene, const VlLook& look, const juce::Image& logo,
                             const std::function<void (juce::Graphics&)>& paintPageParts)
{
    // Scales below 1 are raised to 1, so the image is never smaller than the window; at scale 2 it
    // is 2240 × 1600 pixels.
    const float scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (image.isNull() || ! (scene == imageScene) || scale != imageScale)
    {
        // RGB with no alpha, because the gradient covers every pixel; the scale transform lets
        // render draw in window coordinates.
        image = juce::Image (juce::Image::RGB, juce::roundToInt (windowWidth * scale),
                             juce::roundToInt (windowHeight * scale), false);
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        render (imageGraphics, scene, look, logo);

        if (paintPageParts != nullptr)
            paintPageParts (imageGraphics);

        imageScene = scene;
        imageScale = scale;
    }

    // At scale 1 the image is copied pixel for pixel. Otherwise it is drawn into the 1120 × 800
    // logical area, and the context's own scale maps it back onto physical pixels.
    if (scale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImage (image, juce::Rectangle<float> ((float) windowWidth, (float) windowHeight));
}

void WindowBackground::render (juce::Graphics& g, const Scene& scene, const VlLook& look, const juce::Image& logo)
{
    // An out-of-range theme is clamped into the table. Colours 2 and 3 give a radial gradient
    // centred at (560, 320) that reaches its outer colour at the distance to (0, 800).
    const auto& colours = themeTable[(size_t) juce::jlimit (0, numThemes - 1, scene.theme)].colours;

    g.setGradientFill (juce::ColourGradient (juce::Colour (colours[2]), 560.0f, 320.0f,
                                             juce::Colour (colours[3]), 0.0f, 800.0f, true));
    g.fillRect (0, 0, windowWidth, windowHeight);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (0, 0, windowWidth, 56);

    if (logo.isValid())
        g.drawImage (logo, juce::Rectangle<float> (14.0f, 13.0f, 116.0f, 30.0f), juce::RectanglePlacement::centred, false);

    g.setColour (look.getTextColour());
    g.setFont (look.getDisplayFont (15.0f));
    g.drawText ("VELUNDER", 150, 12, 168, 20, juce::Justification::centredLeft);

    g.setColour (look.getAccentColour());
    g.setFont (fontcompat::makeFont (9.0f, juce::Font::bold));
    g.drawText ("ORGANIC LAYERS   v1.3.0", 151, 33, 168, 12, juce::Justification::centredLeft);

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (11.0f));
    g.drawText (pageSubtitle (scene.page), 396, 66, 700, 28, juce::Justification::centredLeft);

    if (scene.page == 0)
    {
        drawSectionPanel (g, look, { 16, 106, 400, 414 }, "SOUND / TUNING");
        drawSectionPanel (g, look, { 428, 106, 300, 414 }, "SHADOW");
        drawSectionPanel (g, look, { 740, 106, 364, 414 }, "INPUT / OUTPUT");
        // Layers are shown counting from 1: layer 0 reads LAYER 1.
        drawSectionPanel (g, look, { 16, 532, 1088, 116 }, "LAYER " + juce::String (scene.layer + 1) + " ENVELOPE");
        drawSectionPanel (g, look, { 16, 660, 1088, 116 }, {});
        drawLayersCaptions (g, look, scene.layer);
    }
}

void WindowBackground::drawLayersCaptions (juce::Graphics& g, const VlLook& look, int layer)
{
    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));

    const auto left = juce::Justification::centredLeft;
    g.drawText ("LEVEL", 28, 473, 44, 20, left);
    g.drawText ("TRANSPOSE", 206, 473, 68, 20, left);
    g.drawText ("FINE", 28, 498, 44, 20, left);
    g.drawText ("USER ROOT", 206, 498, 68, 20, left);
    g.drawText ("LAYER " + juce::String (layer + 1) + " CHARACTER", 442, 422, 270, 18, juce::Justification::centred);

    g.drawText ("IN", 754, 210, 40, 18, left);
    g.drawText ("OUT", 754, 232, 40, 18, left);
    g.drawText ("THRESH", 754, 260, 64, 24, left);
    g.drawText ("GHOST", 754, 290, 64, 24, left);
    g.drawText ("MIX", 754, 356, 64, 24, left);
    g.drawText ("OUTPUT", 754, 388, 64, 24, left);

    g.drawFittedText ("Drag the white handle on IN to set the threshold.  Knobs below belong to the selected layer.\n"
                      "VST3: send a MIDI track here (MIDI To) - TRACK PITCH layers play its notes.",
                      754, 476, 340, 34, left, 2, 1.0f);
}

void WindowBackground::drawSectionPanel (juce::Graphics& g, const VlLook& look, juce::Rectangle<int> area,
                                         const juce::String& title)
{
    const auto bounds = area.toFloat();

    g.setColour (look.getPanelColour().withAlpha (0.88f));
    g.fillRoundedRectangle (bounds, 10.0f);

    g.setColour (look.getOutlineColour());
    g.drawRoundedRectangle (bounds.reduced (0.5f), 10.0f, 1.0f);

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    g.drawText (title, area.getX() + 14, area.getY() + 8, juce::jmax (area.getWidth() - 28, 0), 14,
                juce::Justification::centredLeft);
}
