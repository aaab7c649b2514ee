#pragma once

#include "SoundEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace layer_path_test
{
constexpr double pi = 3.14159265358979323846;

/** Settings with the layer path on, every layer off and every stage of the output chain bypassed. */
inline EngineParams plainLayerParams()
{
    EngineParams p;
    p.layerMode = true;
    p.gainMatch = false;
    p.mix = 100.0f;
    p.shadow = 55.0f;
    p.output = 0.0f;
    p.threshold = -44.0f;
    return p;
}

/** Switches layer `index` on at full level with a plain sound: no pitch lock, snap or distance. */
inline LayerParams& enableLayer (EngineParams& p, int index, int sound, const UserSample* sample = nullptr)
{
    auto& layer = p.layers[(size_t) index];
    layer.on = true;
    layer.tex = sound;
    layer.user = sample != nullptr;
    layer.userSample = sample;
    layer.level = 100.0f;
    layer.pitchLock = 0.0f;
    layer.snap = 0.0f;
    layer.distance = 0.0f;
    layer.tone = 20000.0f;
    layer.character = 1;
    return layer;
}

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

inline std::vector<float> makeSine (double hz, double amplitude, size_t n, double rate = 48000.0)
{
    std::vector<float> x (n);

    for (size_t i = 0; i < n; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * pi * hz * (double) i / rate));

    return x;
}

/** A drum pattern: kicks, snares and hats, scaled to the given peak. */
inline std::vector<float> makeDrums (double rate, double seconds, float peak, int seed = 7)
{
    juce::Random random (seed);
    const auto n = (size_t) (rate * seconds);
    const auto beat = (size_t) (rate * 0.125);
    std::vector<float> x (n, 0.0f);

    for (size_t start = 0; start < n; start += beat)
    {
        const auto step = (start / beat) % 4;

        for (size_t i = 0; start + i < n && i < (size_t) rate; ++i)
        {
            const auto t = (double) i / rate;
            double v = 0.3 * random.nextFloat() * std::exp (-t / 0.01);

            if (step == 0)
                v += std::sin (2.0 * pi * 55.0 * t * (1.0 + 2.0 * std::exp (-t / 0.02))) * std::exp (-t / 0.2);
            else if (step == 2)
                v += (random.nextFloat() * 2.0 - 1.0) * std::exp (-t / 0.05) + 0.5 * std::sin (2.0 * pi * 180.0 * t) * std::exp (-t / 0.08);

            x[start + i] += (float) v;
        }
    }

    const auto largest = std::max (std::abs (*std::max_element (x.begin(), x.end())), std::abs (*std::min_element (x.begin(), x.end())));

    for (auto& v : x)
        v *= peak / largest;

    return x;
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

/** Feeds a mono signal through the engine one sample per stretch and returns the samples on
    which layer 1's voice started (its age counts from 0 at a start and reaches 1 after it).
    `onStart` sees the engine right after each start. */
inline std::vector<int> findLayerStarts (SoundEngine& engine, const EngineParams& params, const std::vector<float>& input,
                                         const std::function<void (const SoundEngine&)>& onStart = {})
{
    juce::ScopedNoDenormals noDenormals;
    std::vector<int> starts;

    for (size_t j = 0; j < input.size(); ++j)
    {
        auto left = input[j];
        auto right = input[j];
        engine.process (&left, &right, 1, params);

        if (j > 0 && engine.voices[0].ageSamples == 1)
        {
            starts.push_back ((int) j);

            if (onStart)
                onStart (engine);
        }
    }

    return starts;
}

/** The frequency of the strongest spectral peak between lowHz and highHz, from a Hann-windowed
    DFT scanned in half-bin steps, refined in eighth-bin steps around the best one and then by a
    parabola through the neighbouring log magnitudes. */
inline double measureFrequency (const float* x, size_t n, double rate, double lowHz, double highHz)
{
    std::vector<double> windowed (n);

    for (size_t i = 0; i < n; ++i)
        windowed[i] = x[i] * (0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) (n - 1)));

    const auto power = [&] (double hz)
    {
        const auto coeff = 2.0 * std::cos (2.0 * pi * hz / rate);
        double s1 = 0.0, s2 = 0.0;

        for (auto v : windowed)
        {
            const auto s0 = v + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }

        return s1 * s1 + s2 * s2 - coeff * s1 * s2;
    };

    const auto strongest = [&] (double from, double to, double step)
    {
        auto bestHz = from;
        auto best = -1.0;

        for (auto hz = from; hz <= to; hz += step)
        {
            const auto p = power (hz);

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
    const auto bestHz = strongest (coarse - bin / 2.0, coarse + bin / 2.0, step);

    const auto below = std::log (power (bestHz - step) + 1e-300);
    const auto centre = std::log (power (bestHz) + 1e-300);
    const auto above = std::log (power (bestHz + step) + 1e-300);
    const auto curvature = below - 2.0 * centre + above;
    return curvature < 0.0 ? bestHz + 0.5 * step * (below - above) / curvature : bestHz;
}

inline float gainToDecibels (float x)
{
    return 20.0f * std::log10 (std::abs (x));
}
} // namespace layer_path_test
