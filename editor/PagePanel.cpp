/*
 * Paints a page panel as a filled rounded rectangle with a 1-pixel outline, then an optional bold
 * 10-point title.
 */
#include "PagePanel.h"

#include "FontCompat.h"

void paintPagePanel (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look, const juce::String& title)
{
    g.setColour (look.getPanelColour());
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (look.getOutlineColour());
    g.drawRoundedRectangle (area, 10.0f, 1.0f);

    if (title.isEmpty())
        return;

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    // The title box is inset 16 px on each side and 10 px from the top; its width stops at 0 for
    // narrow areas, and text that is too long ends in an ellipsis.
    g.drawText (title,
                juce::Rectangle<float> (area.getX() + 16.0f, area.getY() + 10.0f, std::max (area.getWidth() - 32.0f, 0.0f), 14.0f)
                    .toNearestInt(),
                juce::Justification::centredLeft, true);
}
