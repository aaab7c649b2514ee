#pragma once

#include "EngineTestSignals.h"

#include <cmath>
#include <vector>

namespace shared_path_test
{
using namespace engine_test;

inline EngineParams plainSharedParams()
{
    return plainParams (false);
}

inline LayerParams& enableLayer (EngineParams& p, int index, int sound, float level = 100.0f)
{
    auto& layer = p.layers[(size_t) index];
    layer.on = true;
    layer.tex = sound;
    layer.level = level;
    return layer;
}

/** A part of a held square wave: from sample `start` on it has this amplitude. */
struct Segment
{
    size_t start;
    float amplitude;
};

/** A square wave whose amplitude steps at the segment starts (silence before the first).
    Its peak level is constant within a segment, so the detector's envelopes see plain steps,
    while the pitch trackers still find its fundamental. */
inline std::vector<float> heldSquare (size_t n, double hz, const std::vector<Segment>& segments, double rate = 48000.0)
{
    std::vector<float> x (n, 0.0f);
    auto amplitude = 0.0f;
    size_t next = 0;

    for (size_t i = 0; i < n; ++i)
    {
        while (next < segments.size() && segments[next].start == i)
            amplitude = segments[next++].amplitude;

        const auto phase = std::fmod ((double) i * hz / rate, 1.0);
        x[i] = phase < 0.5 ? amplitude : -amplitude;
    }

    return x;
}

/** Normalised correlation of two equally long stretches. */
inline double correlation (const float* a, const float* b, size_t n)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;

    for (size_t i = 0; i < n; ++i)
    {
        ab += (double) a[i] * b[i];
        aa += (double) a[i] * a[i];
        bb += (double) b[i] * b[i];
    }

    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt (aa * bb) : 0.0;
}
} // namespace shared_path_test
