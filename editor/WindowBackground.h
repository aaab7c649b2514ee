#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VlLook;

/** The parts of the window's picture that change only with the theme, the page or the selected
    layer: the background gradient, the top band with logo and title, the page subtitle, the
    page's panels and its fixed captions. Kept as an image, so a repaint only copies it.
*/
class WindowBackground
{
public:
    struct Scene
    {
        int theme = 0;
        int page = 0;
        int layer = 0;

        bool operator== (const Scene& other) const noexcept
        {
            return theme == other.theme && page == other.page && layer == other.layer;
        }
    };

    /** Draws the picture of `scene`, rendering it first when it is not the one kept; `paintPageParts`
        adds the unchanging parts of the FX and SETTINGS pages to it.
    */
    void draw (juce::Graphics& g, const Scene& scene, const VlLook& look, const juce::Image& logo,
               const std::function<void (juce::Graphics&)>& paintPageParts);

private:
    static void render (juce::Graphics& g, const Scene& scene, const VlLook& look, const juce::Image& logo);
    /** The LAYERS page's captions that never change: those of the controls, the meters and the help text. */
    static void drawLayersCaptions (juce::Graphics& g, const VlLook& look, int layer);
    static void drawSectionPanel (juce::Graphics& g, const VlLook& look, juce::Rectangle<int> area, const juce::String& title);

    juce::Image image;
    Scene imageScene;
    float imageScale = 0.0f;
};
