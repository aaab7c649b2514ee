/*
 * Manages the user one-shots of each layer. Import reads a file and stores its encoded block and
 * name in the state tree; both import and restore install the decoded sample into an atomic
 * per-layer slot that the audio thread loads. The processor owns the samples in ownedUserSamples,
 * and the slots hold only raw pointers. A replaced sample is freed by a sweep, and only when
 * audioBusyCount shows no block running. A per-layer generation counts installs, so a reader can
 * tell that a slot changed.
 */
#include "OneShotFile.h"
#include "ParameterLayout.h"
#include "StateKeys.h"
#include "UserSampleBlock.h"
#include "VelunderProcessor.h"

#include <algorithm>
#include <cmath>

using StateKeys::sampleNameProperty;
using StateKeys::sampleProperty;

juce::String VelunderProcessor::importUserOneShot (int layer, const juce::File& file)
{
    // An out-of-range layer returns a message instead of an empty string, which means success.
    if (! juce::isPositiveAndBelow (layer, numLayers))
        return "Choose a layer first";

    auto oneShot = readOneShotFile (file);

    if (oneShot.sample == nullptr)
        return oneShot.error;

    const auto block = UserSampleBlock::encode (*oneShot.sample);

    convertToLayerMode();

    apvts.state.setProperty (sampleProperty (layer), block, nullptr);
    apvts.state.setProperty (sampleNameProperty (layer), file.getFileNameWithoutExtension(), nullptr);
    installUserSample (layer, std::move (oneShot.sample));

    // Normalized values: the layer is switched on, its user source selected, and its track
    // parameter set to 0.
    apvts.getParameter (parameterId (layer, LayerParameter::on))->setValueNotifyingHost (1.0f);
    apvts.getParameter (parameterId (layer, LayerParameter::user))->setValueNotifyingHost (1.0f);
    apvts.getParameter (parameterId (layer, LayerParameter::track))->setValueNotifyingHost (0.0f);

    collectRetiredUserSamples();
    return {};
}

void VelunderProcessor::restoreUserSamples (const juce::ValueTree& state)
{
    for (int layer = 0; layer < numLayers; ++layer)
        installUserSample (layer, UserSampleBlock::decode (state.getProperty (sampleProperty (layer)).toString()));

    collectRetiredUserSamples();
}

void VelunderProcessor::installUserSample (int layer, std::unique_ptr<UserSample> sample)
{
    if (! juce::isPositiveAndBelow (layer, numLayers))
        return;

    const juce::ScopedLock lock (userSampleLock);
    // The raw pointer is taken before ownership moves into the list.
    const auto* installed = sample.get();

    if (sample != nullptr)
        ownedUserSamples.push_back (std::move (sample));

    // The one-shot this replaces stays owned until a sweep finds the audio thread outside a block.
    userSampleGenerations[(size_t) layer].fetch_add (1);
    // The slot is published last, after the new sample is owned; a null sample empties it.
    userSamples[(size_t) layer].exchange (installed);
}

void VelunderProcessor::collectRetiredUserSamples()
{
    const juce::ScopedLock lock (userSampleLock);

    // A block that started before the last exchange may still be playing a replaced one-shot;
    // a block that starts after this check reads only the current slots, which stay owned.
    if (audioBusyCount.load() != 0)
        return;

    // A sample is retired when no slot points at it.
    const auto isRetired = [this] (const std::unique_ptr<UserSample>& sample)
    {
        return std::none_of (userSamples.begin(), userSamples.end(),
                             [&] (const auto& slot)
                             { return slot.load() == sample.get(); });
    };

    ownedUserSamples.erase (std::remove_if (ownedUserSamples.begin(), ownedUserSamples.end(), isRetired),
                            ownedUserSamples.end());
}

void VelunderProcessor::userSampleThumbnail (int layer, float* out, int points) const
{
    if (out == nullptr || points <= 0)
        return;

    const juce::ScopedLock lock (userSampleLock);
    std::fill (out, out + points, 0.0f);

    // The thumbnail is drawn from channel 0 only.
    const auto* sample = juce::isPositiveAndBelow (layer, numLayers) ? userSamples[(size_t) layer].load() : nullptr;

    if (sample == nullptr)
        return;

    const auto& frames = sample->channels[0];
    const auto length = (juce::int64) frames.size();
    float largest = 0.0f;

    for (juce::int64 i = 0; i < points; ++i)
    {
        float extreme = 0.0f;

        // Each point keeps the signed value of largest magnitude in its bucket. Example: 1000
        // frames over 100 points gives frames 10i..10i+9; with fewer frames than points some
        // buckets are empty and stay 0.
        for (auto k = i * length / points; k < (i + 1) * length / points; ++k)
            if (std::abs (frames[(size_t) k]) > std::abs (extreme))
                extreme = frames[(size_t) k];

        out[i] = extreme;
        largest = std::max (largest, std::abs (extreme));
    }

    // Scales the largest magnitude to 1; the floor keeps a silent sample from dividing by zero.
    const auto scale = std::max (1.0e-6f, largest);

    for (int i = 0; i < points; ++i)
        out[i] /= scale;
}

bool VelunderProcessor::hasUserSample (int layer) const
{
    return juce::isPositiveAndBelow (layer, numLayers) && userSamples[(size_t) layer].load() != nullptr;
}

juce::uint32 VelunderProcessor::getUserSampleGeneration (int layer) const
{
    // 0 for a layer out of range.
    return juce::isPositiveAndBelow (layer, numLayers) ? userSampleGenerations[(size_t) layer].load() : 0;
}

juce::String VelunderProcessor::getUserSampleName (int layer) const
{
    if (! juce::isPositiveAndBelow (layer, numLayers))
        return "User one-shot";

    // The fallback name is shown when no name is stored.
    return apvts.state.getProperty (sampleNameProperty (layer), "User one-shot").toString();
}
