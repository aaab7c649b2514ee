/*
 * Shows the selected layer's sound as a buffered, click-through waveform strip at a fixed window
 * position. current() gathers everything the view depends on into a Shown value. refresh compares
 * that value with the last one and repaints only when they differ. paint recomputes the value and
 * draws built-in or user previews from the SoundPreviewCache under a dark title bar.
 */
#include "LayerSoundView.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "LayerPlayback.h"
#include "NoteNames.h"
#include "SoundTable.h"
#include "VlLook.h"

#include <algorithm>
#include <cmath>

const juce::Rectangle<int> LayerSoundView::windowArea { 28, 184, 376, 54 };

namespace
{
// 368 one-pixel columns starting at x 4 fill the 376-wide view, leaving 4 pixels on each side.
constexpr int columns = 368;
// Middle of the 54-high view; a full peak reaches 21 pixels each way, from y 6 to 48.
constexpr float centreY = 27.0f;
}

LayerSoundView::LayerSoundView (EditorContext& editorContext, SoundPreviewCache::Renderer renderer)
    : context (editorContext),
      previews (editorContext.face, std::move (renderer))
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
    setBounds (windowArea);
}

LayerSoundView::Shown LayerSoundView::current() const
{
    const int layer = context.selectedLayer;

    Shown now;
    now.layer = layer;
    now.sound = clampSoundIndex ((int) context.rawValue (context.layerId (LayerParameter::tex)));
    now.user = playsUserOneShot (context, layer);
    // The generation is compared only for user samples, so replacing a one-shot with one of the
    // same name still counts as a change.
    now.generation = now.user ? context.face.getUserSampleGeneration (layer) : 0;
    now.line = now.user ? context.face.getUserSampleName (layer)
                        : juce::String (soundTable[(size_t) now.sound].displayName) + " / " + soundPitchLabel (now.sound);
    return now;
}

void LayerSoundView::refresh()
{
    auto now = current();

    // Shown defines only operator==, hence the negation.
    if (! (now == shown))
    {
        shown = std::move (now);
        repaint();
    }
}

void LayerSoundView::paint (juce::Graphics& g)
{
    const auto now = current();
    const auto& look = context.look;
    const auto& values = now.user ? previews.userThumbnail (now.layer) : previews.builtIn (now.sound);

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);

    g.setColour (look.getSecondaryTextColour().withAlpha (0.8f));
    drawColumns (g, values);

    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.fillRect (0, 0, getWidth(), 17);

    g.setColour (look.getTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    g.drawFittedText (now.line, 6, 2, 364, 14, juce::Justification::centredLeft, 1, 0.0f);
}

void LayerSoundView::drawColumns (juce::Graphics& g, const std::vector<float>& values)
{
    const auto count = (juce::int64) values.size();

    for (int i = 0; i < columns; ++i)
    {
        float peak = 0.0f;

        // Each column takes the largest absolute value in its share of the values: with 736
        // values, column i covers entries 2i and 2i+1. With fewer values than columns, some shares
        // are empty and the peak stays 0. The 64-bit count keeps i × count from overflowing.
        for (auto k = i * count / columns; k < (i + 1) * count / columns; ++k)
            peak = std::max (peak, std::abs (values[(size_t) k]));

        // The height is at least 1, so silence still shows as a line.
        g.fillRect (juce::Rectangle<float> (4.0f + (float) i, centreY - 21.0f * peak, 1.0f, std::max (42.0f * peak, 1.0f)));
    }
}
