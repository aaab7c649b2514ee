#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

class EditorFace;

/** The waveforms the layer panel draws: each built-in sound's preview, rendered the first time it
    is shown and then kept for the window's life, and each layer's one-shot thumbnail, made again
    only when that layer's one-shot has been replaced.
*/
class SoundPreviewCache
{
public:
    static constexpr int points = 2048;

    using Renderer = std::function<void (int sound, std::vector<float>& out, int count)>;

    /** Built-in previews come from `renderer`: the sound engine's preview unless a test says otherwise. */
    explicit SoundPreviewCache (EditorFace& face, Renderer renderer = {});

    /** The preview of built-in sound `sound` (0..175). */
    const std::vector<float>& builtIn (int sound);
    /** The thumbnail of layer `layer`'s one-shot (zeros when it has none). */
    const std::vector<float>& userThumbnail (int layer);

    /** The number of built-in sounds whose preview has been rendered. */
    int builtInCount() const noexcept                 { return (int) previews.size(); }

private:
    struct Thumbnail
    {
        std::vector<float> values;
        juce::uint32 generation = 0;
        bool made = false;
    };

    EditorFace& face;
    Renderer renderer;
    std::map<int, std::vector<float>> previews;
    std::array<Thumbnail, 3> thumbnails;
};
