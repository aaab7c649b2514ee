#pragma once

#include "SoundPreviewCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorContext;

/** The selected layer's sound in the layer panel: its waveform with its name and pitch label, or
    its one-shot's outline and file name while the layer plays an imported one-shot.
*/
class LayerSoundView : public juce::Component
{
public:
    /** `renderer` makes built-in previews; empty for the sound engine's own. */
    explicit LayerSoundView (EditorContext& context, SoundPreviewCache::Renderer renderer = {});

    /** Where the view stands in the window. */
    static const juce::Rectangle<int> windowArea;

    /** Repaints the view when the layer's sound, one-shot or name changed since the last call. */
    void refresh();

    const SoundPreviewCache& getPreviews() const noexcept  { return previews; }

    void paint (juce::Graphics& g) override;

private:
    struct Shown
    {
        int layer = -1, sound = -1;
        bool user = false;
        juce::uint32 generation = 0;
        juce::String line;

        bool operator== (const Shown& other) const
        {
            return layer == other.layer && sound == other.sound && user == other.user
                   && generation == other.generation && line == other.line;
        }
    };

    Shown current() const;
    static void drawColumns (juce::Graphics& g, const std::vector<float>& values);

    EditorContext& context;
    SoundPreviewCache previews;
    Shown shown;
};
