/*
 * Helpers for layer-mode tests: base parameters with layer mode on, a call that switches one layer
 * on at full level with colouring removed, and a stereo sine one-shot built in memory.
 */
#pragma once

#include "EngineTestSignals.h"

#include <cmath>

namespace layer_path_test
{
using namespace engine_test;

inline EngineParams plainLayerParams()
{
    return plainParams (true);
}

/** Switches layer `index` on at full level with a plain sound: no pitch lock, snap or distance. */
inline LayerParams& enableLayer (EngineParams& p, int index, int sound, const UserSample* sample = nullptr)
{
    auto& layer = p.layers[(size_t) index];
    layer.on = true;
    layer.tex = sound;
    // The layer counts as a user one-shot only when a sample pointer is passed.
    layer.user = sample != nullptr;
    layer.userSample = sample;
    layer.level = 100.0f;
    // Clears the layer's colouring so the output reflects only the chosen sound.
    removeColouring (layer);
    return layer;
}

// Frame count is seconds × rate truncated, e.g. 5 s at 48 kHz gives 240000 frames. Both channels
// are 0.5-amplitude sines, the right one 0.7 rad ahead, so the channels differ sample by sample.
inline UserSample makeSineSample (double hz, double seconds, double rate = 48000.0)
{
    UserSample s;
    s.sampleRate = rate;
    const auto n = (size_t) (seconds * rate);

    for (auto& channel : s.channels)
        channel.resize (n);

    for (size_t i = 0; i < n; ++i)
    {
        const auto phase = 2.0 * pi * hz * (double) i / rate;
        s.channels[0][i] = (float) (0.5 * std::sin (phase));
        s.channels[1][i] = (float) (0.5 * std::sin (phase + 0.7));
    }

    return s;
}
} // namespace layer_path_test
