#pragma once

#include "SoundEngine.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

/** Which tracker a test drives, and how. */
enum class Tracker
{
    classicFast,   // the layer path's classic tracker
    classicSlow,   // the shared path's classic tracker
    yinGlide,
    yinNotes
};

inline std::string trackerName (Tracker t)
{
    switch (t)
    {
        case Tracker::classicFast: return "ClassicFast";
        case Tracker::classicSlow: return "ClassicSlow";
        case Tracker::yinGlide:    return "YinGlide";
        case Tracker::yinNotes:    return "YinNotes";
    }

    return {};
}

inline bool isYin (Tracker t)  { return t == Tracker::yinGlide || t == Tracker::yinNotes; }

inline double centsBetween (double hz, double referenceHz)  { return 1200.0 * std::log2 (hz / referenceHz); }

inline double hzOfNote (double note)  { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** Waveforms of one cycle, phase 0..1. */
namespace Shape
{
    inline float sine (double phase)  { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * phase); }

    /** A sawtooth with its harmonics up to 5 kHz, so that it stays clean at every tested rate. */
    inline std::function<float (double)> sawtooth (double hz)
    {
        const int harmonics = std::max (1, (int) (5000.0 / hz));

        return [harmonics] (double phase)
        {
            double sum = 0.0;

            for (int k = 1; k <= harmonics; ++k)
                sum += std::sin (2.0 * juce::MathConstants<double>::pi * k * phase) / k;

            return (float) (sum * 0.6);
        };
    }
}

/** An engine with a tracker driven block by block from a phase-continuous oscillator.

    The hit detector does not run here, so the rig holds its envelope values: by default a
    steady note whose trigger lies long in the past.
*/
struct TrackerRig
{
    TrackerRig (double rate, Tracker which) : sampleRate (rate), tracker (which)
    {
        engine.prepare (rate, blockSize);
        params.pitchMode = which == Tracker::yinGlide ? 1 : which == Tracker::yinNotes ? 2 : 0;
        holdLevel (0.5f);
    }

    /** Sets the detector's envelope as for a steady note of this level. */
    void holdLevel (float level)
    {
        engine.fastEnvelope = level;
        engine.peakSinceTrigger = level;
    }

    /** Feeds the tracker one block. */
    void track (const float* left, const float* right, int n)
    {
        if (isYin (tracker))
            engine.trackPitchYin (left, right, n, params);
        else
            engine.trackPitchClassic (left, right, n, tracker == Tracker::classicFast);
    }

    /** Plays seconds of a waveform whose frequency follows hzAt (seconds since this call) and
        calls afterBlock (seconds played so far) after every block.
    */
    void play (double seconds, const std::function<double (double)>& hzAt,
               const std::function<float (double)>& shape = Shape::sine,
               const std::function<void (double)>& afterBlock = {})
    {
        const auto total = (int) std::lround (seconds * sampleRate);
        std::vector<float> block ((size_t) blockSize);

        for (int done = 0; done < total;)
        {
            const int n = std::min (blockSize, total - done);

            for (int i = 0; i < n; ++i)
            {
                block[(size_t) i] = amplitude * shape (phase);
                phase += hzAt ((done + i) / sampleRate) / sampleRate;
                phase -= std::floor (phase);
            }

            track (block.data(), block.data(), n);
            done += n;

            if (afterBlock)
                afterBlock (done / sampleRate);
        }
    }

    /** Plays a steady tone sample by sample until the tracker has run exactly one analysis. */
    void playUntilAnalysis (double hz)
    {
        auto& hopCount = isYin (tracker) ? engine.yinHopCount : engine.classicHopCount;
        auto& decimCount = isYin (tracker) ? engine.yinDecimCount : engine.classicDecimCount;

        do
        {
            const float sample = amplitude * Shape::sine (phase);
            phase += hz / sampleRate;
            phase -= std::floor (phase);
            track (&sample, &sample, 1);
        }
        while (hopCount != 0 || decimCount != 0);
    }

    void playSteady (double seconds, double hz, const std::function<float (double)>& shape = Shape::sine,
                     const std::function<void (double)>& afterBlock = {})
    {
        play (seconds, [hz] (double) { return hz; }, shape, afterBlock);
    }

    void playSilence (double seconds)
    {
        const auto savedAmplitude = amplitude;
        amplitude = 0.0f;
        playSteady (seconds, 100.0);
        amplitude = savedAmplitude;
    }

    /** Blocks of an odd length, so that analyses fall at every position within a block. */
    static constexpr int blockSize = 301;

    double sampleRate;
    Tracker tracker;
    SoundEngine engine;
    EngineParams params;
    float amplitude = 0.5f;
    double phase = 0.0;
};
