/*
 * Turns each input sample pair into the shared path's hit verdict. makeSharedDetectorSettings
 * derives the coefficients once per stretch, then detectSharedHit runs once per sample. It follows
 * a main envelope and its rise alongside fast and slow envelopes, checks the gate and dips,
 * accepts a hit only after enough spacing, and lets decideEvent settle whether the layers start.
 * All detector state lives in the engine's running-state fields, so samples must be fed in order.
 */
#include "SharedPathDetector.h"

#include "LayerPathMath.h"
#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

using namespace LayerPathMath;

SharedDetectorSettings makeSharedDetectorSettings (double sampleRate, const EngineParams& params) noexcept
{
    const auto fs = (float) sampleRate;
    const auto hazeStretch = params.character == 2 ? 1.6f : 1.0f;
    // Tightness 0 gives 0.392 s and tightness 100 gives 0.012 s; character 2 then stretches this
    // by 1.6.
    const auto releaseSeconds = (1.0f - params.tightness / 100.0f) * 0.38f + 0.012f;

    SharedDetectorSettings s {};
    s.tracking = makeHitTrackingSettings (sampleRate, params);
    s.envelopeAttack = onePole (0.0015f, fs);
    // Per-sample decay of exp(-1/(T·fs)), so the release time holds at any rate.
    s.envelopeRelease = std::exp (-1.0f / (releaseSeconds * hazeStretch * fs));
    // Per-sample rises shrink as the rate grows, so the scale grows with it: 36 at 96 kHz.
    s.riseScale = 18.0f * (float) (sampleRate / 48000.0);
    return s;
}

namespace
{
/** The level of layers without an envelope, shaped by the trigger mode. */
float driveFor (int32_t mode, float envelope, float rise, float peak) noexcept
{
    // Transient burst ignores the envelope; a rise of 0.2 gives 0.7, capped at 1.5.
    if (mode == TriggerMode::transientBurst)
        return std::min (rise * 3.5f, 1.5f);

    // Keeps a near-silent envelope from driving the layers.
    if (envelope <= 0.002f)
        return 0.0f;

    const auto shaped = std::pow (envelope, 0.75f);

    // In Tail Duck the layers swell as the input falls.
    return mode == TriggerMode::tailDuck ? std::max ((1.2f - 1.8f * peak) * shaped, 0.0f) : shaped;
}
} // namespace

SharedHit detectSharedHit (SoundEngine& e, const SharedDetectorSettings& s, float left, float right) noexcept
{
    const auto& t = s.tracking;
    const auto x = std::max (std::abs (left), std::abs (right));

    e.levelEnvelope = followEnvelope (e.levelEnvelope, x, s.envelopeAttack, s.envelopeRelease);
    const auto envelope = e.levelEnvelope;
    const auto rise = std::max (envelope - e.previousLevel, 0.0f) * s.riseScale;
    e.previousLevel = envelope;

    const auto k = followFastAndSlow (e, t, x);

    countSample (e.samplesSinceTrigger);
    const auto sinceTrigger = e.samplesSinceTrigger;

    const auto gateOpened = updateGate (e, t, k);
    const auto reattack = climbsOutOfDip (e, t, k);
    const auto steepRise = k > 1.6f * e.slowEnvelope + 0.5f * t.threshold;
    auto accepted = false;

    // A hit needs spacing and the threshold, plus one reason: a steep rise, an opening gate, a
    // climb out of a dip, or a pitch jump while the gate is open.
    if (sinceTrigger > t.minSpacing && k > t.threshold
        && (steepRise || gateOpened || reattack || (e.pitchJumped && e.gateOpen)))
    {
        accepted = true;
        // Restarts peak, tail and dip tracking from this hit.
        e.peakSinceTrigger = k;
        e.tailArmed = true;
        e.tailPeak = k;
        e.dipSeen = false;
        e.pitchJumped = false;
        e.samplesSinceTrigger = 0;
    }

    const auto event = decideEvent (e, t, accepted, k, k);
    return { event, std::pow (e.hitLevel, 0.75f), rise, driveFor (t.mode, envelope, rise, x) };
}
