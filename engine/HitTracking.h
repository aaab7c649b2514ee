#pragma once

#include "EnvelopeFollower.h"
#include "LayerPathMath.h"
#include "SoundEngine.h"

#include <algorithm>
#include <cstdint>

/** What the hit detectors of both signal paths derive alike from the settings once per stretch. */
struct HitTrackingSettings
{
    float threshold; // linear gate level; 0 lets any signal open the gate
    int32_t mode; // a TriggerMode
    int32_t minSpacing; // triggers lie more than this many samples apart
    int32_t tailGuard; // no tail before this many samples after a trigger
    int32_t captureLength; // the hit level keeps rising for this long after a trigger
    float attack0_5ms, release15ms, attack30ms, release200ms;
};

inline HitTrackingSettings makeHitTrackingSettings (double sampleRate, const EngineParams& params) noexcept
{
    using namespace LayerPathMath;
    const auto fs = (float) sampleRate;

    HitTrackingSettings s {};
    s.threshold = decibelsToGain (params.threshold);
    s.mode = params.trigger;
    s.attack0_5ms = onePole (0.0005f, fs);
    s.release15ms = onePole (0.015f, fs);
    s.attack30ms = onePole (0.03f, fs);
    s.release200ms = onePole (0.2f, fs);
    s.minSpacing = samplesFor (0.05, sampleRate);
    s.tailGuard = samplesFor (0.03, sampleRate);
    s.captureLength = samplesFor (0.02, sampleRate);
    return s;
}

/** Moves the fast and the slow envelope towards `level`; returns the fast one. */
inline float followFastAndSlow (SoundEngine& e, const HitTrackingSettings& s, float level) noexcept
{
    e.fastEnvelope = followEnvelope (e.fastEnvelope, level, s.attack0_5ms, s.release15ms);
    e.slowEnvelope = followEnvelope (e.slowEnvelope, level, s.attack30ms, s.release200ms);
    return e.fastEnvelope;
}

/** Opens the gate when the envelope `k` rises above the threshold and closes it when `k` falls
    below half of it; returns true when the gate opened on this sample. */
inline bool updateGate (SoundEngine& e, const HitTrackingSettings& s, float k) noexcept
{
    const auto wasOpen = e.gateOpen;

    if (! e.gateOpen && k > s.threshold)
        e.gateOpen = true;
    else if (e.gateOpen && k < 0.5f * s.threshold)
        e.gateOpen = false;

    return e.gateOpen && ! wasOpen;
}

/** Keeps the peak since the last trigger and watches for a dip below 70 % of it; returns true
    while `k`, after such a dip, stands well above the dip's lowest point. */
inline bool climbsOutOfDip (SoundEngine& e, const HitTrackingSettings& s, float k) noexcept
{
    e.peakSinceTrigger = std::max (e.peakSinceTrigger, k);

    if (! e.dipSeen && k < 0.7f * e.peakSinceTrigger)
    {
        e.dipSeen = true;
        e.dipMinimum = k;
    }

    if (! e.dipSeen)
        return false;

    e.dipMinimum = std::min (e.dipMinimum, k);
    return k > 1.8f * e.dipMinimum + 0.5f * s.threshold;
}

/** Watches for the tail of the hit, takes the event by the trigger mode from the `accepted`
    trigger or the tail, and updates the hit level: on an event it becomes the tail's peak in
    Tail Duck, else `attackLevel`, which it never falls below while the hit is captured.
    Returns the event.
*/
inline bool decideEvent (SoundEngine& e, const HitTrackingSettings& s, bool accepted, float k, float attackLevel) noexcept
{
    e.tailPeak = std::max (e.tailPeak, k);

    auto tail = false;

    if (e.tailArmed && e.samplesSinceTrigger > s.tailGuard && k < 0.25f * e.tailPeak)
    {
        tail = true;
        e.tailArmed = false;
    }

    const auto tailDuck = s.mode == TriggerMode::tailDuck;
    const auto event = tailDuck ? tail : accepted;

    if (event)
        e.hitLevel = tailDuck ? e.tailPeak : attackLevel;

    if (e.samplesSinceTrigger < s.captureLength)
        e.hitLevel = std::max (attackLevel, e.hitLevel);

    return event;
}
