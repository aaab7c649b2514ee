#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

class SoundEngine;
struct EngineParams;

/** What the layer path's hit detector derives from the settings once per stretch. */
struct HitDetectorSettings
{
    float threshold;        // linear gate level; 0 lets any signal open the gate
    bool ghostOn;
    float ghostLevel;       // fraction of the ghost reference a pending hit must reach
    int32_t mode;           // "trigger": 0 Envelope Wrap, 1 Transient Burst, 2 Tail Duck
    int32_t windowLength;   // peak and RMS hold windows
    int32_t minSpacing;     // triggers lie more than this many samples apart
    int32_t tailGuard;      // no tail before this many samples after a trigger
    int32_t captureLength;  // reference capture and hit-level window
    int32_t pendingLength;  // how long a trigger may wait for the ghost gate
    float attack0_5ms, mean4ms, attack8ms, release15ms, attack30ms, decay100ms, release200ms, decay2s;
};

/** The velocity of a hit level: level^0.75. The level changes only around hits, so the power is
    taken again only when the level differs from the last one asked for.
*/
class HitVelocity
{
public:
    float operator() (float hitLevel) noexcept
    {
        if (! (hitLevel == level))
        {
            level = hitLevel;
            velocity = std::pow (std::max (hitLevel, 0.0f), 0.75f);
        }

        return velocity;
    }

private:
    float level = std::numeric_limits<float>::quiet_NaN();
    float velocity = 0.0f;
};

/** The detector's verdict on one input sample. */
struct HitResult
{
    bool event;         // the layers start on this sample
    float velocity;     // loudness of the current hit, shaped for the layers
    float heldRms;      // highest short-term RMS of the last 12 to 24 ms
};

HitDetectorSettings makeHitDetectorSettings (double sampleRate, const EngineParams& params) noexcept;

/** Runs the detector over one input sample pair and updates its state in the engine.

    `noteOn` is true only on the first sample of a stretch that began at a MIDI note-on.
*/
HitResult detectHit (SoundEngine& engine, const HitDetectorSettings& settings, HitVelocity& velocity,
                     float left, float right, bool noteOn) noexcept;
