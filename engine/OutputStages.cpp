/*
 * Holds the per-sample stages that OutputChain calls: the shadow normaliser, the dry/wet mix with
 * slow gain matching, a peak-following compressor, a soft clipper, the look-ahead delay exchange
 * and the final write to one or two channels. The stages keep their running state on the
 * SoundEngine.
 */
#include "OutputStages.h"

#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float clipperCeiling = 0.95f;
constexpr float clipperKnee = 0.7f;
constexpr float clipperBend = 0.3f;

float levelInDecibels (float level) noexcept
{
    return level > 0.0f ? std::max (20.0f * std::log10 (level), -100.0f) : -100.0f;
}
} // namespace

float shadowNormaliser (const SoundEngine& e, float adsrPeak) noexcept
{
    // The added 0.01 keeps the divisor above zero when there is no hit or input.
    return std::max (adsrPeak * e.hitLevel, e.levelEnvelope) + 0.01f;
}

StereoSample mixAndMatchGain (SoundEngine& e, const OutputChainSettings& s, float dryL, float dryR,
                              StereoSample wet, float mix, float shadow) noexcept
{
    // The dry signal is ducked by at most 15%, reached with full mix and shadow at 1.8 or more.
    const auto dry = 1.0f - 0.15f * mix * std::min (shadow / 1.8f, 1.0f);
    const auto outL = dry * dryL + wet.left;
    const auto outR = dry * dryR + wet.right;

    matchGain (e, s, dryL, dryR, outL, outR);
    return { (s.delta ? wet.left : outL) * e.gainMatchGain, (s.delta ? wet.right : outR) * e.gainMatchGain };
}

void matchGain (SoundEngine& e, const OutputChainSettings& s, float dryL, float dryR, float outL, float outR) noexcept
{
    const auto p = s.gainMatchPower400ms;
    // Mean power of each side, averaged with the 400 ms one-pole factor.
    e.inputPower = (dryL * dryL + dryR * dryR) * (1.0f - p) * 0.5f + p * e.inputPower;
    e.outputPower = (outL * outL + outR * outR) * (1.0f - p) * 0.5f + p * e.outputPower;

    auto target = 1.0f;

    if (s.gainMatch)
    {
        target = e.gainMatchGain;

        // A new target is taken only with the gate open and both powers measurable; otherwise the
        // last gain is held. It is clamped between 0.25 (-12 dB) and 1.26 (+2 dB).
        if (e.gateOpen && e.inputPower > 1.0e-9f && e.outputPower > 1.0e-12f)
            target = std::clamp (std::sqrt (e.inputPower / e.outputPower), 0.25f, 1.26f);
    }

    const auto g = s.gainMatchGain250ms;
    e.gainMatchGain = (1.0f - g) * target + g * e.gainMatchGain;
}

void applyCompressor (SoundEngine& e, const OutputChainSettings& s, float& vL, float& vR, GainReductionMaxima& maxima) noexcept
{
    if (! s.compressorOn)
    {
        e.compReductionDb = 0.0f;
        return;
    }

    const auto levelDb = levelInDecibels (std::max (std::abs (vL), std::abs (vR)));
    // Reduction in dB is slope x overshoot: a level of -6 dB over a -15 dB threshold at slope 0.75
    // gives 6.75 dB.
    const auto target = s.compressorSlope * std::max (levelDb - s.compressorThresholdDb, 0.0f);
    const auto coef = target > e.compReductionDb ? s.compressorAttack : s.compressorRelease;
    e.compReductionDb = e.compReductionDb * coef + (1.0f - coef) * target;

    // Past 100 dB of reduction the gain drops straight to silence.
    const auto gain = e.compReductionDb > 100.0f ? 0.0f : std::pow (10.0f, -e.compReductionDb / 20.0f) * s.makeup;
    vL *= gain;
    vR *= gain;
    maxima.compressorDb = std::max (maxima.compressorDb, e.compReductionDb);
}

float clip (float v) noexcept
{
    const auto a = std::abs (v) / clipperCeiling;

    // Below 0.665 (0.7 of the 0.95 ceiling) the signal passes unchanged. Above it, tanh bends the
    // excess so the output approaches 0.95 but never reaches it.
    if (a <= clipperKnee)
        return v;

    const auto bent = (std::tanh ((a - clipperKnee) / clipperBend) * clipperBend + clipperKnee) * clipperCeiling;
    return v < 0.0f ? -bent : bent;
}

void applyClipper (const OutputChainSettings& s, float& vL, float& vR) noexcept
{
    if (s.clipperOn)
    {
        vL = clip (vL * s.clipGain);
        vR = clip (vR * s.clipGain);
    }
}

StereoSample exchangeLookAhead (SoundEngine& e, float left, float right) noexcept
{
    auto& lineL = e.lookAheadLines[0];
    auto& lineR = e.lookAheadLines[1];
    const auto write = (size_t) e.lookAheadWrite;
    const StereoSample delayed { lineL[write], lineR[write] };
    lineL[write] = left;
    lineR[write] = right;
    // The write index wraps at the line length, so the delay in samples equals the length of the
    // line.
    e.lookAheadWrite = (e.lookAheadWrite + 1) % (int32_t) lineL.size();
    return delayed;
}

void writeOutputSample (float* left, float* right, int index, bool mono, StereoSample sample) noexcept
{
    if (mono)
    {
        left[index] = (sample.left + sample.right) * 0.5f;
    }
    else
    {
        left[index] = sample.left;
        right[index] = sample.right;
    }
}
