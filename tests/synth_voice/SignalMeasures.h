/*
 * Measurement helpers shared by the synth-voice tests. renderSynth drives
 * SoundEngine::renderSynthSample one sample at a time into a StereoSignal, and the remaining
 * functions read levels and frequencies from the result. amplitudeAt correlates a Hann-windowed
 * stretch with a single complex frequency, peakFrequencyNear searches that amplitude over a range
 * of cents, and rmsDb and toDb express levels in decibels.
 */
#pragma once

#include "SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace synth_test
{

struct StereoSignal
{
    std::vector<float> left, right;
};

/** Plays a synth type the way a layer does: retrigger on the first sample, age counted after each. */
inline StereoSignal renderSynth (SoundEngine& engine, EngineVoice& voice, int type, float hz, int numSamples)
{
    StereoSignal signal;
    signal.left.reserve ((size_t) numSamples);
    signal.right.reserve ((size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        float right = 0.0f;
        // Retrigger is set only for sample 0, and ageSamples advances after every sample, so the
        // voice ages as it does in a playing layer.
        signal.left.push_back (engine.renderSynthSample (voice, type, hz, right, i == 0));
        signal.right.push_back (right);
        ++voice.ageSamples;
    }

    return signal;
}

/** Amplitude of the component at hz within a Hann-windowed stretch of x. */
inline double amplitudeAt (const std::vector<float>& x, size_t start, size_t length, double hz, double sampleRate)
{
    const auto omega = juce::MathConstants<double>::twoPi * hz / sampleRate;
    std::complex<double> sum, rotation = std::polar (1.0, -omega), phasor = 1.0;
    double windowSum = 0.0;

    for (size_t n = 0; n < length; ++n)
    {
        // Every 1024 samples the phasor is recomputed directly, so rounding error from repeated
        // multiplication by rotation cannot build up over long stretches.
        if (n % 1024 == 0)
            phasor = std::polar (1.0, -omega * (double) n);

        // A Hann window sampled at the centre of each sample, (n + 0.5) / length.
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * ((double) n + 0.5) / (double) length);
        sum += (double) x[start + n] * window * phasor;
        windowSum += window;
        phasor *= rotation;
    }

    // A sine of amplitude A correlates to about A / 2 times the window sum, so doubling and
    // dividing by that sum gives back A.
    return 2.0 * std::abs (sum) / windowSum;
}

inline double centsBetween (double measuredHz, double expectedHz)
{
    return 1200.0 * std::log2 (measuredHz / expectedHz);
}

/** The frequency of the strongest component within +-searchCents of expectedHz, to a hundredth of a cent. */
inline double peakFrequencyNear (const std::vector<float>& x, size_t start, size_t length, double expectedHz,
                                 double sampleRate, double searchCents = 30.0)
{
    const auto hzAtCents = [expectedHz] (double cents) { return expectedHz * std::pow (2.0, cents / 1200.0); };
    const auto level = [&] (double cents) { return amplitudeAt (x, start, length, hzAtCents (cents), sampleRate); };

    // The coarse pass steps 2 cents at a time across [-searchCents, searchCents], which is 31
    // points at the default of 30.
    constexpr double gridStep = 2.0;
    double bestCents = -searchCents, bestLevel = -1.0;

    for (auto cents = -searchCents; cents <= searchCents; cents += gridStep)
    {
        const auto candidate = level (cents);

        if (candidate > bestLevel)
        {
            bestLevel = candidate;
            bestCents = cents;
        }
    }

    // Golden-section refinement around the best grid point.
    const auto ratio = (std::sqrt (5.0) - 1.0) / 2.0;
    // The bracket spans one grid step on each side of the best grid point, so the refinement stays
    // near the peak the coarse pass found.
    auto low = bestCents - gridStep, high = bestCents + gridStep;
    auto a = high - ratio * (high - low), b = low + ratio * (high - low);
    auto levelA = level (a), levelB = level (b);

    // The loop narrows the bracket until it is under 0.01 cent, and the midpoint of the final
    // bracket is returned.
    while (high - low > 0.01)
    {
        if (levelA > levelB)
        {
            high = b;
            b = a;
            levelB = levelA;
            a = high - ratio * (high - low);
            levelA = level (a);
        }
        else
        {
            low = a;
            a = b;
            levelA = levelB;
            b = low + ratio * (high - low);
            levelB = level (b);
        }
    }

    return hzAtCents ((low + high) / 2.0);
}

inline double rmsDb (const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;

    for (size_t n = start; n < start + length; ++n)
        sum += (double) x[n] * (double) x[n];

    // The 1e-30 term keeps log10 finite on silence: an all-zero stretch gives -300 dB.
    return 10.0 * std::log10 (sum / (double) length + 1.0e-30);
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

} // namespace synth_test
