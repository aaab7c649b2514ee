/*
 * Hands the layer panel waveforms by reference. Built-in previews are rendered lazily into a map
 * keyed by the clamped sound index. Per-layer one-shot thumbnails are rescanned whenever the face
 * reports a new sample generation.
 */
#include "SoundPreviewCache.h"
#include "EditorFace.h"
#include "SoundPreview.h"
#include "SoundTable.h"

SoundPreviewCache::SoundPreviewCache (EditorFace& editorFace, Renderer previewRenderer)
    : face (editorFace),
      renderer (previewRenderer ? std::move (previewRenderer) : Renderer (renderSoundPreview))
{
}

const std::vector<float>& SoundPreviewCache::builtIn (int sound)
{
    auto& preview = previews[clampSoundIndex (sound)];

    // An empty vector means not yet rendered, so a renderer that leaves it empty is simply called
    // again on the next request.
    if (preview.empty())
        renderer (clampSoundIndex (sound), preview, points);

    return preview;
}

const std::vector<float>& SoundPreviewCache::userThumbnail (int layer)
{
    auto& thumbnail = thumbnails[(size_t) juce::jlimit (0, 2, layer)];
    const auto generation = face.getUserSampleGeneration (layer);

    // Scanning a one-shot takes the processor's lock and reads up to 5 s of audio: done once per one-shot.
    if (! thumbnail.made || thumbnail.generation != generation)
    {
        thumbnail.values.resize ((size_t) points);
        face.userSampleThumbnail (layer, thumbnail.values.data(), points);
        thumbnail.generation = generation;
        thumbnail.made = true;
    }

    return thumbnail.values;
}
