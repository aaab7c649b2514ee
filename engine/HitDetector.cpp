#include "HitDetector.h"

#include "LayerPathMath.h"
#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

using namespace LayerPathMath;

HitDetectorSettings makeHitDetectorSettings (double sampleRate, const EngineParams& params) noexcept
{
    const auto fs = (float) sampleRate;
    const auto ghostDb = std::clamp (params.ghostGate, 0.0f, 100.0f) * 37.0f / 100.0f - 40.0f;

    HitDetectorSettings s {};
    s.threshold = decibelsToGain (params.threshold);
    s.ghostOn = params.ghostGate > 0.5f;
    s.ghostLevel = std::pow (10.0f, ghostDb / 20.0f);
    s.mode = params.trigger;
    s.windowLength = std::max (1, samplesFor (0.012, sampleRate));
    s.minSpacing = samplesFor (0.05, sampleRate);
    s.tailGuard = samplesFor (0.03, sampleRate);
    s.captureLength = samplesFor (0.02, sampleRate);
    s.pendingLength = samplesFor (0.008, sampleRate);
    s.attack0_5ms = onePole (0.0005f, fs);
    s.mean4ms = onePole (0.004f, fs);
    s.attack8ms = onePole (0.008f, fs);
    s.release15ms = onePole (0.015f, fs);
    s.attack30ms = onePole (0.03f, fs);
    s.decay100ms = onePole (0.1f, fs);
    s.release200ms = onePole (0.2f, fs);
    s.decay2s = onePole (2.0f, fs);
    return s;
}

namespace
{
/** Attack/release follower: `attack` while the input rises above the state, else `release`. */
float follow (float state, float input, float attack, float release) noexcept
{
    const auto a = input > state ? attack : release;
    return (1.0f - a) * input + a * state;
}

/** Keeps the running maximum of a window and hands it on when the window ends;
    returns the highest value of the current and the previous window. */
float holdWindowMaximum (float x, float& running, float& held, int32_t& countdown, int32_t length) noexcept
{
    running = std::max (x, running);

    if (--countdown <= 0)
    {
        held = running;
        running = 0.0f;
        countdown = length;
    }

    return std::max (running, held);
}
} // namespace

HitResult detectHit (SoundEngine& e, const HitDetectorSettings& s, HitVelocity& velocity,
                     float left, float right, bool noteOn) noexcept
{
    const auto x = std::max (std::abs (left), std::abs (right));
    e.onsetEnvelope = follow (e.onsetEnvelope, x, s.attack0_5ms, s.release15ms);

    const auto peak = holdWindowMaximum (x, e.peakWindowMax, e.peakWindowHeld, e.peakWindowCountdown, s.windowLength);
    e.fastEnvelope = follow (e.fastEnvelope, peak, s.attack0_5ms, s.release15ms);
    e.rearmEnvelope = follow (e.rearmEnvelope, peak, s.attack8ms, s.release15ms);
    e.slowEnvelope = follow (e.slowEnvelope, peak, s.attack30ms, s.release200ms);
    const auto k = e.fastEnvelope;
    const auto rearmLevel = e.rearmEnvelope;

    e.meanSquare = (left * left + right * right) * (1.0f - s.mean4ms) * 0.5f + s.mean4ms * e.meanSquare;
    const auto rms = std::sqrt (std::max (e.meanSquare, 0.0f));
    const auto heldRms = holdWindowMaximum (rms, e.rmsWindowMax, e.rmsWindowHeld, e.rmsWindowCountdown, s.windowLength);
    e.levelEnvelope = std::max (s.decay100ms * e.levelEnvelope, rms);

    countSample (e.samplesSinceTrigger);
    const auto sinceTrigger = e.samplesSinceTrigger;

    const auto wasOpen = e.gateOpen;

    if (! e.gateOpen && k > s.threshold)
        e.gateOpen = true;
    else if (e.gateOpen && k < 0.5f * s.threshold)
        e.gateOpen = false;

    if (! e.gateOpen || 1.1f * rearmLevel > k)
        e.rearmed = true;

    e.peakSinceTrigger = std::max (e.peakSinceTrigger, k);

    if (! e.dipSeen && k < 0.7f * e.peakSinceTrigger)
    {
        e.dipSeen = true;
        e.dipMinimum = k;
    }

    auto reattack = false;

    if (e.dipSeen)
    {
        e.dipMinimum = std::min (e.dipMinimum, k);
        reattack = k > 1.8f * e.dipMinimum + 0.5f * s.threshold && k > 0.85f * e.peakSinceTrigger;
    }

    auto pitchCause = false;

    if (e.pitchJumped)
    {
        if (e.gateOpen && k > 0.5f * e.peakSinceTrigger)
            pitchCause = true;
        else if (k <= 0.5f * e.peakSinceTrigger)
            e.pitchJumped = false;
    }

    const auto gateOpened = e.gateOpen && ! wasOpen;
    const auto renewedRise = e.rearmed && k > 1.3f * rearmLevel + 0.25f * s.threshold;

    if (sinceTrigger > s.minSpacing && k > s.threshold
        && (gateOpened || reattack || pitchCause || (noteOn && e.gateOpen) || renewedRise))
    {
        e.rearmed = false;
        e.dipSeen = false;
        e.pitchJumped = false;
        e.peakSinceTrigger = k;
        e.samplesSinceTrigger = 0;
        e.triggerPending = true;
        e.pendingCountdown = s.pendingLength;
    }

    auto accepted = false;

    if (e.triggerPending)
    {
        if (! s.ghostOn || k >= s.ghostLevel * e.ghostReference)
        {
            e.triggerPending = false;
            e.tailPeak = k;
            e.tailArmed = true;
            e.referenceCountdown = s.captureLength;
            accepted = true;
        }
        else if (--e.pendingCountdown <= 0)
        {
            e.triggerPending = false;
        }
    }

    e.ghostReference *= s.decay2s;

    if (e.referenceCountdown > 0)
    {
        --e.referenceCountdown;
        e.ghostReference = std::max (k, e.ghostReference);
    }

    e.tailPeak = std::max (e.tailPeak, k);

    auto tail = false;

    if (e.tailArmed && e.samplesSinceTrigger > s.tailGuard && k < 0.25f * e.tailPeak)
    {
        tail = true;
        e.tailArmed = false;
    }

    const auto tailDuck = s.mode == 2;
    const auto event = tailDuck ? tail : accepted;

    if (event)
        e.hitLevel = tailDuck ? e.tailPeak : e.onsetEnvelope;

    if (e.samplesSinceTrigger < s.captureLength)
        e.hitLevel = std::max (e.onsetEnvelope, e.hitLevel);

    return { event, velocity (e.hitLevel), heldRms };
}
