#pragma once

#include "HitTracking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

/** What the layer path's hit detector derives from the settings once per stretch. */
struct HitDetectorSettings
{
    HitTrackingSettings tracking;
    bool ghostOn;
    float ghostLevel;       // fraction of the ghost reference a pending hit must reach
    int32_t windowLength;   // peak and RMS hold windows
    int32_t pendingLength;  // how long a trigger may wait for the ghost gate
    float mean4ms, attack8ms, decay100ms, decay2s;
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
