/*
 * Turns the dry input, one stereo sample at a time, into layer trigger events.
 * `makeHitDetectorSettings` derives the coefficients once per stretch, and `detectHit` runs per
 * sample, keeping all its state in `SoundEngine` fields shared with the helpers in HitTracking.h.
 * A sample's windowed peak drives a fast envelope that opens a gate; a trigger condition marks a
 * hit as pending, the ghost gate accepts or drops it, and `decideEvent` picks the event by trigger
 * mode.
 */
#include "HitDetector.h"

#include "LayerPathMath.h"
#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

using namespace LayerPathMath;

HitDetectorSettings makeHitDetectorSettings (double sampleRate, const EngineParams& params) noexcept
{
    const auto fs = (float) sampleRate;
    // Example: a ghostGate of 50 gives 50 x 0.37 - 40 = -21.5 dB, so a pending hit must reach
    // about 0.084 of the ghost reference.
    const auto ghostDb = std::clamp (params.ghostGate, 0.0f, 100.0f) * 37.0f / 100.0f - 40.0f;

    HitDetectorSettings s {};
    s.tracking = makeHitTrackingSettings (sampleRate, params);
    s.mean4ms = onePole (0.004f, fs);
    s.attack8ms = onePole (0.008f, fs);
    s.decay100ms = onePole (0.1f, fs);
    s.decay2s = onePole (2.0f, fs);
    s.ghostOn = params.ghostGate > 0.5f;
    s.ghostLevel = std::pow (10.0f, ghostDb / 20.0f);
    // At 48 kHz this is 576 samples; the minimum of 1 keeps the window countdown reloading every
    // sample.
    s.windowLength = std::max (1, samplesFor (0.012, sampleRate));
    s.pendingLength = samplesFor (0.008, sampleRate);
    return s;
}

namespace
{
/** Keeps the running maximum of a window and hands it on when the window ends;
    returns the highest value of the current and the previous window. */
float holdWindowMaximum (float x, float& running, float& held, int32_t& countdown, int32_t length) noexcept
{
    running = std::max (x, running);

    // With a window of L samples the result covers between L and 2L past samples, which is why
    // `heldRms` spans 12 to 24 ms.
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
    const auto& t = s.tracking;
    const auto x = std::max (std::abs (left), std::abs (right));
    e.onsetEnvelope = followEnvelope (e.onsetEnvelope, x, t.attack0_5ms, t.release15ms);

    const auto peak = holdWindowMaximum (x, e.peakWindowMax, e.peakWindowHeld, e.peakWindowCountdown, s.windowLength);
    const auto k = followFastAndSlow (e, t, peak);
    e.rearmEnvelope = followEnvelope (e.rearmEnvelope, peak, s.attack8ms, t.release15ms);
    const auto rearmLevel = e.rearmEnvelope;

    // Halving the sum of both squares makes a mono signal read the same as one channel alone.
    e.meanSquare = (left * left + right * right) * (1.0f - s.mean4ms) * 0.5f + s.mean4ms * e.meanSquare;
    const auto rms = std::sqrt (std::max (e.meanSquare, 0.0f));
    const auto heldRms = holdWindowMaximum (rms, e.rmsWindowMax, e.rmsWindowHeld, e.rmsWindowCountdown, s.windowLength);
    // A peak hold that decays with a 100 ms time constant and jumps straight up to any higher RMS.
    e.levelEnvelope = std::max (s.decay100ms * e.levelEnvelope, rms);

    countSample (e.samplesSinceTrigger);
    const auto sinceTrigger = e.samplesSinceTrigger;

    const auto gateOpened = updateGate (e, t, k);

    // Rearming needs the gate to close or the fast envelope to sink to within 10 % of the slower
    // rearm envelope, so one sustained rise cannot trigger twice.
    if (! e.gateOpen || 1.1f * rearmLevel > k)
        e.rearmed = true;

    const auto reattack = climbsOutOfDip (e, t, k) && k > 0.85f * e.peakSinceTrigger;

    auto pitchCause = false;

    if (e.pitchJumped)
    {
        if (e.gateOpen && k > 0.5f * e.peakSinceTrigger)
            pitchCause = true;
        else if (k <= 0.5f * e.peakSinceTrigger)
            e.pitchJumped = false;
    }

    // Example: with a rearm level of 0.1 and a threshold of 0.05, k must exceed 0.13 + 0.0125 =
    // 0.1425.
    const auto renewedRise = e.rearmed && k > 1.3f * rearmLevel + 0.25f * t.threshold;

    // Every cause still needs more than `minSpacing` samples since the last trigger and k above
    // the threshold; a trigger only becomes pending here.
    if (sinceTrigger > t.minSpacing && k > t.threshold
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
        // A pending hit passes once k reaches the ghost level times the reference; otherwise it
        // waits up to `pendingLength` samples and is then dropped.
        if (! s.ghostOn || k >= s.ghostLevel * e.ghostReference)
        {
            e.triggerPending = false;
            e.tailPeak = k;
            e.tailArmed = true;
            e.referenceCountdown = t.captureLength;
            accepted = true;
        }
        else if (--e.pendingCountdown <= 0)
        {
            e.triggerPending = false;
        }
    }

    // The reference decays with a 2 s time constant, but for `captureLength` samples after an
    // accepted trigger it climbs to k.
    e.ghostReference *= s.decay2s;

    if (e.referenceCountdown > 0)
    {
        --e.referenceCountdown;
        e.ghostReference = std::max (k, e.ghostReference);
    }

    const auto event = decideEvent (e, t, accepted, k, e.onsetEnvelope);
    return { event, velocity (e.hitLevel), heldRms };
}
