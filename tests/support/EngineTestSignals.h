#pragma once

#include "SoundEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

/** Test signals, engine runs and measurements shared by the engine's signal-path tests. */
namespace engine_test
{
constexpr double pi = 3.14159265358979323846;

/** Settings for the layer path, or with `layerMode` off the shared path, with every layer off,
    gain matching and every stage of the output chain off and the mix at 100 %. */
inline EngineParams plainParams (bool layerMode)
{
    EngineParams p;
    p.layerMode = layerMode;
    p.gainMatch = false;
    p.satOn = false;
    p.compOn = false;
    p.clipOn = false;
    p.limitOn = false;
    p.mix = 100.0f;
    p.shadow = 55.0f;
    p.output = 0.0f;
    p.threshold = -44.0f;
    return p;
}

/** Takes out the shaping that would colour what the layers play: no pitch lock, snap or
    distance, the tone filter wide open and the Crisp character. Works on one layer's settings
    and on the global ones of the shared path alike. */
template <typename Settings>
void removeColouring (Settings& settings)
{
    settings.pitchLock = 0.0f;
    settings.snap = 0.0f;
    settings.distance = 0.0f;
    settings.tone = 20000.0f;
    settings.character = 1;
}

inline std::vector<float> makeSine (double hz, double amplitude, size_t n, double rate = 48000.0)
{
    std::vector<float> x (n);

    for (size_t i = 0; i < n; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * pi * hz * (double) i / rate));

    return x;
}

/** How the hits of makeDrums() end. */
enum class DrumTails
{
    ringing,    // each hit rings on for up to a second under the next ones; the snare carries a 180 Hz tone
    cut         // each hit stops at the next beat
};

/** Kicks, snares and hats every 125 ms, scaled to the given peak. */
inline std::vector<float> makeDrums (double rate, double seconds, float peak, DrumTails tails = DrumTails::ringing, int seed = 7)
{
    juce::Random random (seed);
    const auto n = (size_t) (rate * seconds);
    const auto beat = (size_t) (rate * 0.125);
    const auto ringing = tails == DrumTails::ringing;
    const auto hitLength = ringing ? (size_t) rate : beat;
    std::vector<float> x (n, 0.0f);

    for (size_t start = 0; start < n; start += beat)
    {
        const auto step = (start / beat) % 4;

        for (size_t i = 0; start + i < n && i < hitLength; ++i)
        {
            const auto t = (double) i / rate;
            auto v = 0.3 * random.nextFloat() * std::exp (-t / 0.01);

            if (step == 0)
            {
                v += std::sin (2.0 * pi * 55.0 * t * (1.0 + 2.0 * std::exp (-t / 0.02))) * std::exp (-t / 0.2);
            }
            else if (step == 2)
            {
                auto snare = (random.nextFloat() * 2.0 - 1.0) * std::exp (-t / 0.05);

                if (ringing)
                    snare += 0.5 * std::sin (2.0 * pi * 180.0 * t) * std::exp (-t / 0.08);

                v += snare;
            }

            x[start + i] += (float) v;
        }
    }

    auto largest = 0.0f;

    for (auto v : x)
        largest = std::max (largest, std::abs (v));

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
                                         const std::function<void (SoundEngine&)>& onStart = {})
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

inline double levelDb (float x)
{
    return 20.0 * std::log10 (std::abs ((double) x));
}
} // namespace engine_test
