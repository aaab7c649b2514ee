/*
 * Builds the settings of the output chain from the engine parameters and runs one stereo sample at
 * a time through it. The shadow layers are soft-clipped and mixed into the dry signal with gain
 * matching. Then come saturation, compressor, output gain, clipper and, when on, the look-ahead
 * limiter. Smoothed values and filter states live on the SoundEngine between samples, while the
 * maxima and the saturation normaliser travel in OutputChainRun. startLimiterIfSwitchedOn resets
 * the delay and gain when the limiter goes from off to on.
 */
#include "OutputChain.h"

#include "LayerPathMath.h"
#include "LayerVoice.h"
#include "OutputStages.h"
#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

using namespace LayerPathMath;

namespace
{
constexpr float tubeOffset = 0.2f;

float saturate (float v, float drive, int32_t mode, const SaturationNormaliser& normaliser) noexcept
{
    if (mode == SaturationMode::tape)
    {
        const auto driven = drive * v;
        // Tape: x / (|x| + 1) of the driven signal, scaled by (D + 1) / D so that an input of 1
        // maps to 1. With D = 2, 2/3 x 3/2 = 1.
        return driven / (std::abs (driven) + 1.0f) * (drive + 1.0f) / drive;
    }

    if (mode == SaturationMode::tube)
        return (LayerPathMath::tanh ((v + tubeOffset) * drive) - normaliser.tanhOfOffset) / normaliser.tanhOfDrive;

    // Soft, for any other mode: tanh(D v) / tanh(D), so an input of 1 maps to 1.
    return LayerPathMath::tanh (drive * v) / normaliser.tanhOfDrive;
}

void applySaturation (SoundEngine& e, const OutputChainSettings& s, float& vL, float& vR,
                      SaturationNormaliser& normaliser) noexcept
{
    const auto smoothing = 1.0f - s.smooth25ms;
    // Each sample closes the fraction 1 - smooth25ms of the gap between mix and drive and their
    // targets.
    e.saturationMix += (s.saturationMixTarget - e.saturationMix) * smoothing;
    e.saturationDrive += (s.saturationDriveTarget - e.saturationDrive) * smoothing;

    if (e.saturationMix <= 1.0e-6f)
        return;

    const auto drive = e.saturationDrive;

    // The initial NaN drive never compares equal, so the first sample always computes both tanh
    // values.
    if (! (drive == normaliser.drive))
    {
        normaliser.drive = drive;
        normaliser.tanhOfDrive = LayerPathMath::tanh (drive);
        normaliser.tanhOfOffset = LayerPathMath::tanh (tubeOffset * drive);
    }

    vL += (saturate (vL, drive, s.saturationMode, normaliser) - vL) * e.saturationMix;
    vR += (saturate (vR, drive, s.saturationMode, normaliser) - vR) * e.saturationMix;
}

/** Delays the signal by the look-ahead so the gain is already down when a peak leaves. */
void applyLimiter (SoundEngine& e, const OutputChainSettings& s, float& vL, float& vR, GainReductionMaxima& maxima) noexcept
{
    // The current sample goes into the delay line, and the one written a line length ago comes
    // out.
    const auto [dL, dR] = exchangeLookAhead (e, vL, vR);

    // This is the gain that keeps the incoming, not yet delayed, sample under the ceiling, capped
    // at 1.
    const auto target = std::min (s.ceiling / std::max ({ std::abs (vL), std::abs (vR), 1.0e-9f }), 1.0f);

    // Attack is instant when more reduction is needed; otherwise the gain recovers toward the
    // target at the release rate.
    if (e.limiterGain > target)
        e.limiterGain = target;
    else
        e.limiterGain = target * (1.0f - s.limiterRelease) + e.limiterGain * s.limiterRelease;

    // Also caps the gain for the delayed sample itself, so no output exceeds the ceiling even
    // after the release has risen.
    const auto g = std::min (s.ceiling / std::max ({ std::abs (dL), std::abs (dR), 1.0e-9f }), e.limiterGain);
    vL = dL * g;
    vR = dR * g;

    maxima.limiterGain = std::min (maxima.limiterGain, g);
}
} // namespace

float GainReductionMaxima::limiterDb() const noexcept
{
    // A gain of 0.5 reads as about 6.02 dB. A gain of zero or less reads as the 100 dB cap, and
    // the max keeps the result from going negative.
    const auto reduction = limiterGain > 0.0f ? std::min (-20.0f * std::log10 (limiterGain), 100.0f) : 100.0f;
    return std::max (0.0f, reduction);
}

OutputChainSettings makeOutputChainSettings (double sampleRate, const EngineParams& params) noexcept
{
    const auto fs = (float) sampleRate;
    // The threshold falls 0.3 dB per unit of compAmt, and makeup restores 40% of it: compAmt 50
    // gives a threshold of -15 dB and +6 dB of makeup.
    const auto thresholdDb = -0.3f * params.compAmt;

    OutputChainSettings s {};
    s.gainMatch = params.gainMatch;
    s.delta = params.delta;
    s.gainMatchPower400ms = onePole (0.4f, fs);
    s.gainMatchGain250ms = onePole (0.25f, fs);
    s.smooth25ms = onePole (0.025f, fs);
    s.saturationMixTarget = params.satOn ? params.satMix * 0.01f : 0.0f;
    s.saturationDriveTarget = decibelsToGain (params.satDrive);
    s.saturationMode = params.satMode;
    s.compressorOn = params.compOn;
    s.compressorThresholdDb = thresholdDb;
    // The slope is the fraction of overshoot removed: ratio 4 gives 0.75, and ratios below 1 count
    // as 1.
    s.compressorSlope = 1.0f - 1.0f / std::max (params.compRatio, 1.0f);
    s.makeup = decibelsToGain (-0.4f * thresholdDb);
    s.compressorAttack = std::exp (-1.0f / (std::max (params.compAttack * 0.001f, 0.0001f) * fs));
    s.compressorRelease = std::exp (-1.0f / (std::max (params.compRelease * 0.001f, 0.005f) * fs));
    s.clipperOn = params.clipOn;
    s.clipGain = decibelsToGain (params.clipDrive);
    s.limiterOn = params.limitOn;
    s.ceiling = decibelsToGain (params.limitCeil);
    s.limiterRelease = std::exp (-1.0f / (std::max (params.limitRelease, 10.0f) * 0.001f * fs));
    return s;
}

void startLimiterIfSwitchedOn (SoundEngine& e, bool limiterOn) noexcept
{
    if (limiterOn && ! e.limiterWasOn)
    {
        for (auto& line : e.lookAheadLines)
            std::fill (line.begin(), line.end(), 0.0f);

        e.lookAheadWrite = 0;
        e.limiterGain = 1.0f;
    }

    e.limiterWasOn = limiterOn;
}

StereoSample processOutputSample (SoundEngine& e, const OutputChainSettings& s, const LayerSums& layers,
                                  float dryL, float dryR, OutputChainRun& run) noexcept
{
    const auto shadow = e.shadowRamp.getNextValue();
    const auto mix = e.mixRamp.getNextValue();
    const auto output = e.outputRamp.getNextValue();

    // The shadow follows its layers softly up to about the level of the input or of the
    // enveloped hit, never beyond it.
    const auto norm = shadowNormaliser (e, layers.adsrPeak);
    // Scaling by 2.1 x shadow over the normaliser before tanhPair, then back by the normaliser,
    // maps tanh's ceiling of 1 to about the normaliser's level.
    auto shapedL = layers.left * 2.1f * shadow / norm, shapedR = layers.right * 2.1f * shadow / norm;
    LayerPathMath::tanhPair (shapedL, shapedR);
    const auto wetL = shapedL * norm * mix;
    const auto wetR = shapedR * norm * mix;
    auto [vL, vR] = mixAndMatchGain (e, s, dryL, dryR, { wetL, wetR }, mix, shadow);

    applySaturation (e, s, vL, vR, run.saturation);
    applyCompressor (e, s, vL, vR, run.maxima);

    vL *= output;
    vR *= output;
    applyClipper (s, vL, vR);

    if (s.limiterOn)
        applyLimiter (e, s, vL, vR, run.maxima);

    return { vL, vR };
}
