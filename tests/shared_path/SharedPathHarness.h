#pragma once

#include "SoundEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace shared_path_test
{
constexpr double pi = 3.14159265358979323846;

/** Settings with the shared path on, every layer off and every stage of the output chain off. */
inline EngineParams plainSharedParams()
{
    EngineParams p;
    p.layerMode = false;
    p.gainMatch = false;
    p.compOn = false;
    p.clipOn = false;
    p.limitOn = false;
    p.mix = 100.0f;
    p.output = 0.0f;
    p.threshold = -44.0f;
    return p;
}

inline LayerParams& enableLayer (EngineParams& p, int index, int sound, float level = 100.0f)
{
    auto& layer = p.layers[(size_t) index];
    layer.on = true;
    layer.tex = sound;
    layer.level = level;
    return layer;
}

/** Runs the engine over the whole signal in stretches of `blockSize`, denormals flushed as in the plug-in. */
inline void render (SoundEngine& engine, const EngineParams& params, float* left, float* right, size_t n, int blockSize = 512)
{
    juce::ScopedNoDenormals noDenormals;

    for (size_t start = 0; start < n; start += (size_t) blockSize)
    {
        const auto count = (int) std::min ((size_t) blockSize, n - start);
        engine.process (left + start, right == left ? left + start : right + start, count, params);
    }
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

inline std::vector<float> makeSine (double hz, double amplitude, size_t n, double rate = 48000.0)
{
    std::vector<float> x (n);

    for (size_t i = 0; i < n; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * pi * hz * (double) i / rate));

    return x;
}

/** Kicks, snares and hats every 125 ms, scaled to the given peak. */
inline std::vector<float> makeDrums (double rate, double seconds, float peak, int seed = 7)
{
    juce::Random random (seed);
    const auto n = (size_t) (rate * seconds);
    const auto beat = (size_t) (rate * 0.125);
    std::vector<float> x (n, 0.0f);

    for (size_t start = 0; start < n; start += beat)
    {
        const auto step = (start / beat) % 4;

        for (size_t i = 0; start + i < n && i < beat; ++i)
        {
            const auto t = (double) i / rate;
            auto v = 0.3 * random.nextFloat() * std::exp (-t / 0.01);

            if (step == 0)
                v += std::sin (2.0 * pi * 55.0 * t * (1.0 + 2.0 * std::exp (-t / 0.02))) * std::exp (-t / 0.2);
            else if (step == 2)
                v += (random.nextFloat() * 2.0 - 1.0) * std::exp (-t / 0.05);

            x[start + i] = (float) v;
        }
    }

    auto largest = 0.0f;

    for (auto v : x)
        largest = std::max (largest, std::abs (v));

    for (auto& v : x)
        v *= peak / largest;

    return x;
}

/** Feeds a mono signal through the engine one sample per stretch and returns the samples on
    which layer 1's synth voice started (its age is 0 at a start and 1 after that sample).
    `onEvent` sees the engine right after each start. */
inline std::vector<int> findEvents (SoundEngine& engine, const EngineParams& params, const std::vector<float>& input,
                                    const std::function<void (SoundEngine&)>& onEvent = {})
{
    juce::ScopedNoDenormals noDenormals;
    std::vector<int> events;

    for (size_t j = 0; j < input.size(); ++j)
    {
        auto left = input[j];
        auto right = input[j];
        engine.process (&left, &right, 1, params);

        if (j > 0 && engine.voices[0].ageSamples == 1)
        {
            events.push_back ((int) j);

            if (onEvent)
                onEvent (engine);
        }
    }

    return events;
}

/** Power of the component at hz in a Hann-windowed stretch (Goertzel). */
inline double powerAt (const float* x, size_t n, double rate, double hz)
{
    const auto coeff = 2.0 * std::cos (2.0 * pi * hz / rate);
    double s1 = 0.0, s2 = 0.0;

    for (size_t i = 0; i < n; ++i)
    {
        const auto window = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) (n - 1));
        const auto s0 = x[i] * window + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

/** The frequency of the strongest spectral peak between lowHz and highHz: a half-bin scan,
    refined in eighth bins and then by a parabola through the log powers. */
inline double measureFrequency (const float* x, size_t n, double rate, double lowHz, double highHz)
{
    const auto strongest = [&] (double from, double to, double step)
    {
        auto bestHz = from, best = -1.0;

        for (auto hz = from; hz <= to; hz += step)
        {
            const auto p = powerAt (x, n, rate, hz);

            if (p > best)
            {
                best = p;
                bestHz = hz;
            }
        }

        return bestHz;
    };

    const auto bin = rate / (double) n;
    const auto coarse = strongest (lowHz, highHz, bin / 2.0);
    const auto step = bin / 8.0;
    const auto hz = strongest (coarse - bin / 2.0, coarse + bin / 2.0, step);

    const auto below = std::log (powerAt (x, n, rate, hz - step) + 1e-300);
    const auto centre = std::log (powerAt (x, n, rate, hz) + 1e-300);
    const auto above = std::log (powerAt (x, n, rate, hz + step) + 1e-300);
    const auto curvature = below - 2.0 * centre + above;
    return curvature < 0.0 ? hz + 0.5 * step * (below - above) / curvature : hz;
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

inline double levelDb (float x)
{
    return 20.0 * std::log10 (std::abs ((double) x));
}
} // namespace shared_path_test
