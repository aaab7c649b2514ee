/*
 * Builds a fixed drum-and-bass loop in a stereo buffer. Each add function mixes one hit or note in
 * from a start sample and stops at the buffer's end. makeDemoLoop puts bass and hats on every
 * eighth and alternates kicks and snares on the beats, then scales the peak to 0.7. A fixed seed
 * and a fixed order of calls make the noise, and so the output, the same on every run.
 */
#include "DemoLoop.h"

#include <cmath>

namespace
{
constexpr double demoRate = demoLoopSampleRate;
constexpr double beatSeconds = 0.5;   // 120 BPM
constexpr int beats = 8;              // two bars of 4/4

void addKick (juce::AudioBuffer<float>& audio, int start)
{
    double phase = 0.0;
    for (int i = 0; start + i < audio.getNumSamples() && i < (int) (0.45 * demoRate); ++i)
    {
        const auto t = i / demoRate;
        // The pitch falls from 140 Hz towards 50 Hz. Summing the phase step by step, rather than
        // using frequency times t, keeps the sweep free of jumps.
        const auto frequency = 50.0 + 90.0 * std::exp (-t * 30.0);
        phase += juce::MathConstants<double>::twoPi * frequency / demoRate;
        const auto sample = (float) (0.9 * std::sin (phase) * std::exp (-t * 7.0));
        for (int c = 0; c < audio.getNumChannels(); ++c)
            audio.addSample (c, start + i, sample);
    }
}

void addSnare (juce::AudioBuffer<float>& audio, int start, juce::Random& random)
{
    float lowPassed = 0.0f;
    for (int i = 0; start + i < audio.getNumSamples() && i < (int) (0.25 * demoRate); ++i)
    {
        const auto t = i / demoRate;
        // A one-pole low-pass with coefficient 0.5 smooths the white noise before its decay.
        lowPassed += 0.5f * (random.nextFloat() * 2.0f - 1.0f - lowPassed);
        const auto body = std::sin (juce::MathConstants<double>::twoPi * 190.0 * t) * std::exp (-t * 25.0);
        const auto sample = (float) (0.5 * lowPassed * std::exp (-t * 18.0) + 0.35 * body);
        for (int c = 0; c < audio.getNumChannels(); ++c)
            audio.addSample (c, start + i, sample);
    }
}

void addHat (juce::AudioBuffer<float>& audio, int start, float level, juce::Random& random)
{
    float previous = 0.0f;
    for (int i = 0; start + i < audio.getNumSamples() && i < (int) (0.05 * demoRate); ++i)
    {
        const auto noise = random.nextFloat() * 2.0f - 1.0f;
        // The first difference of the noise acts as a simple high-pass.
        const auto highPassed = noise - previous;
        previous = noise;
        const auto sample = level * highPassed * (float) std::exp (-(i / demoRate) * 90.0);
        // The first channel gets 0.8 of the level, so the hats lean slightly towards the last
        // channel.
        audio.addSample (0, start + i, sample * 0.8f);
        audio.addSample (audio.getNumChannels() - 1, start + i, sample);
    }
}

void addBassNote (juce::AudioBuffer<float>& audio, int start, int length, double frequency)
{
    double phase = 0.0;
    for (int i = 0; start + i < audio.getNumSamples() && i < length; ++i)
    {
        phase += frequency / demoRate;
        const auto saw = 2.0 * (phase - std::floor (phase)) - 1.0;
        // A 200-sample attack and a 400-sample release keep the note's ends from clicking.
        const auto envelope = std::min (1.0, i / 200.0) * std::min (1.0, (length - i) / 400.0);
        const auto sample = (float) (0.25 * saw * envelope);
        for (int c = 0; c < audio.getNumChannels(); ++c)
            audio.addSample (c, start + i, sample);
    }
}

} // namespace

juce::AudioBuffer<float> makeDemoLoop()
{
    const auto beatLength = (int) (beatSeconds * demoRate);
    juce::AudioBuffer<float> audio (2, beats * beatLength);
    audio.clear();
    juce::Random random (20261216);

    const int bassNotes[] = { 33, 33, 36, 33, 38, 36, 40, 31, 33, 33, 36, 33, 38, 40, 43, 40 };
    for (int eighth = 0; eighth < beats * 2; ++eighth)
    {
        // With beatLength 24000, eighths start every 12000 samples; each bass note lasts 11400,
        // leaving a short gap.
        const auto start = eighth * beatLength / 2;
        // Converts a MIDI note to Hz: note 33 gives 440 × 2^(-3) = 55 Hz.
        const auto frequency = 440.0 * std::pow (2.0, (bassNotes[eighth] - 69) / 12.0);
        addBassNote (audio, start, beatLength / 2 - 600, frequency);
        addHat (audio, start, eighth % 2 == 0 ? 0.25f : 0.15f, random);
    }

    for (int beat = 0; beat < beats; ++beat)
    {
        const auto start = beat * beatLength;
        if (beat % 2 == 0)
            addKick (audio, start);
        else
            addSnare (audio, start, random);
    }
    // An extra kick on the off-beat after beat 5, at sample 132000.
    addKick (audio, 5 * beatLength + beatLength / 2);

    audio.applyGain (0.7f / juce::jmax (1.0e-6f, audio.getMagnitude (0, audio.getNumSamples())));
    return audio;
}
