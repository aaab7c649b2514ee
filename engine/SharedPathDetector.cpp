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
    const auto releaseSeconds = (1.0f - params.tightness / 100.0f) * 0.38f + 0.012f;

    SharedDetectorSettings s {};
    s.threshold = decibelsToGain (params.threshold);
    s.mode = params.trigger;
    s.envelopeAttack = onePole (0.0015f, fs);
    s.envelopeRelease = std::exp (-1.0f / (releaseSeconds * hazeStretch * fs));
    s.riseScale = 18.0f * (float) (sampleRate / 48000.0);
    s.attack0_5ms = onePole (0.0005f, fs);
    s.release15ms = onePole (0.015f, fs);
    s.attack30ms = onePole (0.03f, fs);
    s.release200ms = onePole (0.2f, fs);
    s.minSpacing = samplesFor (0.05, sampleRate);
    s.tailGuard = samplesFor (0.03, sampleRate);
    s.captureLength = samplesFor (0.02, sampleRate);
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

/** The level of layers without an envelope, shaped by the trigger mode. */
float driveFor (int32_t mode, float envelope, float rise, float peak) noexcept
{
    if (mode == 1)
        return std::min (rise * 3.5f, 1.5f);

    if (envelope <= 0.002f)
        return 0.0f;

    const auto shaped = std::pow (envelope, 0.75f);

    // In Tail Duck the layers swell as the input falls.
    return mode == 2 ? std::max ((1.2f - 1.8f * peak) * shaped, 0.0f) : shaped;
}
} // namespace

SharedHit detectSharedHit (SoundEngine& e, const SharedDetectorSettings& s, float left, float right) noexcept
{
    const auto x = std::max (std::abs (left), std::abs (right));

    e.levelEnvelope = follow (e.levelEnvelope, x, s.envelopeAttack, s.envelopeRelease);
    const auto envelope = e.levelEnvelope;
    const auto rise = std::max (envelope - e.previousLevel, 0.0f) * s.riseScale;
    e.previousLevel = envelope;

    e.fastEnvelope = follow (e.fastEnvelope, x, s.attack0_5ms, s.release15ms);
    e.slowEnvelope = follow (e.slowEnvelope, x, s.attack30ms, s.release200ms);
    const auto k = e.fastEnvelope;

    countSample (e.samplesSinceTrigger);
    const auto sinceTrigger = e.samplesSinceTrigger;

    const auto wasOpen = e.gateOpen;

    if (! e.gateOpen && k > s.threshold)
        e.gateOpen = true;
    else if (e.gateOpen && k < 0.5f * s.threshold)
        e.gateOpen = false;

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
        reattack = k > 1.8f * e.dipMinimum + 0.5f * s.threshold;
    }

    const auto gateOpened = e.gateOpen && ! wasOpen;
    const auto steepRise = k > 1.6f * e.slowEnvelope + 0.5f * s.threshold;
    auto accepted = false;

    if (sinceTrigger > s.minSpacing && k > s.threshold
        && (steepRise || gateOpened || reattack || (e.pitchJumped && e.gateOpen)))
    {
        accepted = true;
        e.peakSinceTrigger = k;
        e.tailArmed = true;
        e.tailPeak = k;
        e.dipSeen = false;
        e.pitchJumped = false;
        e.samplesSinceTrigger = 0;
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
        e.hitLevel = tailDuck ? e.tailPeak : k;

    if (e.samplesSinceTrigger < s.captureLength)
        e.hitLevel = std::max (k, e.hitLevel);

    return { event, std::pow (e.hitLevel, 0.75f), rise, driveFor (s.mode, envelope, rise, x) };
}
