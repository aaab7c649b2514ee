#include "ActiveLayers.h"
#include "CharacterVoicing.h"
#include "LayerPathMath.h"
#include "LayerVoice.h"
#include "OutputStages.h"
#include "RampTargets.h"
#include "SharedPathDetector.h"
#include "SharedPathLayers.h"
#include "SoundEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace LayerPathMath;

namespace
{
constexpr int32_t loopLength = 144000;
constexpr int32_t combMask = SoundEngine::combLineLength - 1;
constexpr int32_t distanceMask = SoundEngine::distanceLineLength - 1;

/** The shaping of the layers' sum that stays fixed for a stretch. */
struct SharedShaping
{
    int32_t combDelay;      // the tracked period in whole samples
    float toneA1, toneA2, toneA3, toneBlend;
    float snapFactor;
    float rateScale;        // sample rate / 48 kHz
};

SharedShaping makeSharedShaping (double sampleRate, float trackedHz, const EngineParams& params) noexcept
{
    const auto fs = (float) sampleRate;
    const auto character = params.character;
    const auto cutoffScale = CharacterVoicing::cutoffScale (character);
    const auto damping = character == 1 ? 0.7f : (character == 2 ? 1.2f : 1.4f);
    const auto cutoff = std::min (std::max (cutoffScale * params.tone, 40.0f), 0.45f * fs);
    const auto g = std::tan (juce::MathConstants<float>::pi * cutoff / fs);

    SharedShaping s {};
    s.combDelay = (int32_t) std::clamp (std::round (sampleRate / std::max ((double) trackedHz, 50.0)), 18.0, 8191.0);
    s.toneA1 = 1.0f / (1.0f + g * (g + damping));
    s.toneA2 = g * s.toneA1;
    s.toneA3 = g * s.toneA2;
    s.toneBlend = CharacterVoicing::toneBlend (character);
    s.snapFactor = params.snap / 100.0f * 2.2f + 1.0f;
    s.rateScale = (float) (sampleRate / 48000.0);
    return s;
}

/** The shared path's compressor runs at a fixed 4:1 with fixed timing; the rest of the
    settings are those of the layer path's chain. */
OutputChainSettings makeSharedOutputSettings (double sampleRate, const EngineParams& params) noexcept
{
    const auto fs = (float) sampleRate;
    auto s = makeOutputChainSettings (sampleRate, params);
    s.compressorSlope = 0.75f;
    s.compressorAttack = onePole (0.005f, fs);
    s.compressorRelease = onePole (0.12f, fs);
    return s;
}

/** Aims every ramp at the new settings; straight after a reset they start at their targets. */
void updateSharedRamps (SoundEngine& e, const EngineParams& params, const std::array<bool, 3>& active) noexcept
{
    const auto hazeDistance = CharacterVoicing::extraDistance (params.character);
    std::array<RampTarget, 9> targets { {
        { &e.shadowRamp, params.shadow / 100.0f * 1.8f },
        { &e.mixRamp, params.mix / 100.0f },
        { &e.widthRamp, params.width / 100.0f },
        { &e.distanceRamp, std::clamp (params.distance / 100.0f + hazeDistance, 0.0f, 1.0f) },
        { &e.pitchLockRamp, params.pitchLock / 100.0f },
        { &e.outputRamp, decibelsToGain (params.output) },
    } };

    for (size_t i = 0; i < active.size(); ++i)
        targets[6 + i] = { &e.levelRamps[i], active[i] ? params.layers[i].level / 100.0f : 0.0f };

    aimRamps (targets, e.shadowRamp);
}

LoopReadPoint loopReadPoint (double position) noexcept
{
    const auto k = (int32_t) position;
    return { k, (k + 1) % loopLength, (float) (position - k) };
}

/** A comb on the period of the tracked pitch, saturated in its loop; whole-sample delay. */
StereoSample lockPitch (SoundEngine& e, int32_t delay, float amount, float left, float right) noexcept
{
    auto& line0 = e.sharedCombLines[0];
    auto& line1 = e.sharedCombLines[1];
    const auto write = (size_t) e.sharedCombWrite;
    const auto read = (size_t) ((e.sharedCombWrite - delay) & combMask);
    const auto ra = line0[read];
    const auto rb = line1[read];

    line0[write] = std::tanh (amount * 0.8f * ra + left);
    line1[write] = std::tanh (amount * 0.8f * rb + right);
    e.sharedCombWrite = (e.sharedCombWrite + 1) & combMask;

    const auto direct = 1.0f - 0.5f * amount;
    return { amount * 0.95f * ra + left * direct, amount * 0.95f * rb + right * direct };
}

/** A trapezoidal state-variable low-pass, with part of the input blended back in above it. */
float shapeTone (const SharedShaping& s, float* state, float c) noexcept
{
    auto& s1 = state[0];
    auto& s2 = state[1];
    const auto e = c - s2;
    const auto bp = s.toneA1 * s1 + s.toneA2 * e;
    const auto lp = s2 + s.toneA2 * s1 + s.toneA3 * e;
    s1 = 2.0f * bp - s1;
    s2 = 2.0f * lp - s2;
    return lp + (c - lp) * s.toneBlend;
}

/** Writes the pair into the distance lines and returns what each line held a short, distance-dependent time ago. */
StereoSample readAtDistance (SoundEngine& e, float distance, float rateScale, float left, float right) noexcept
{
    const auto w = e.sharedDistanceWrite;
    e.sharedDistanceLines[0][(size_t) w] = left;
    e.sharedDistanceLines[1][(size_t) w] = right;

    const auto delayRight = (int32_t) ((distance * 580.0f + 15.0f) * rateScale);
    const auto delayLeft = (int32_t) ((distance * 920.0f + 53.0f) * rateScale);
    const auto readRight = e.sharedDistanceLines[1][(size_t) ((w - delayRight) & distanceMask)];
    const auto readLeft = e.sharedDistanceLines[0][(size_t) ((w - delayLeft) & distanceMask)];
    e.sharedDistanceWrite = (w + 1) & distanceMask;
    return { readLeft, readRight };
}

/** The layers' sum made into the shadow: locked to the tracked pitch, shaped in tone, driven by
    the input's rise, set at a distance and held softly to the level of the input or of the hit. */
StereoSample shapeShadow (SoundEngine& e, const SharedShaping& shaping, const LayerSums& sums, float rise, float shadow) noexcept
{
    const auto combed = lockPitch (e, shaping.combDelay, e.pitchLockRamp.getNextValue(), sums.left, sums.right);
    const auto toneL = shapeTone (shaping, &e.toneFilterState[0], combed.left);
    const auto toneR = shapeTone (shaping, &e.toneFilterState[2], combed.right);

    // A rising input lifts the shadow, the more so the higher "snap".
    const auto drive = (std::min (rise, 4.0f) * shaping.snapFactor + 1.0f) * 2.1f;
    const auto pL = drive * toneL * shadow;
    const auto pR = drive * toneR * shadow;

    const auto distance = e.distanceRamp.getNextValue();
    const auto delayed = readAtDistance (e, distance, shaping.rateScale, pL, pR);

    // The shadow follows softly up to about the level of the input or of the enveloped hit.
    const auto norm = shadowNormaliser (e, sums.adsrPeak);
    const auto direct = 1.0f - 0.4f * distance;
    return { std::tanh ((delayed.right * 0.8f * distance + pL * direct) / norm) * norm,
             std::tanh ((delayed.left * 0.8f * distance + pR * direct) / norm) * norm };
}

/** Widens the shadow, mixes it with the dry input and runs the pair through the output chain. */
StereoSample processSharedOutput (SoundEngine& e, const OutputChainSettings& chain, StereoSample wet, float dryL, float dryR,
                                  float shadow, GainReductionMaxima& maxima) noexcept
{
    const auto width = e.widthRamp.getNextValue();
    const auto mid = (wet.left + wet.right) * 0.5f;
    const auto side = (wet.left - wet.right) * 0.5f * width;

    const auto output = e.outputRamp.getNextValue();
    const auto mix = e.mixRamp.getNextValue();
    const StereoSample mixedWet { mix * (mid + side), mix * (mid - side) };
    auto [vL, vR] = mixAndMatchGain (e, chain, dryL, dryR, mixedWet, mix, shadow);

    applyCompressor (e, chain, vL, vR, maxima);
    vL *= output;
    vR *= output;
    applyClipper (chain, vL, vR);

    if (chain.limiterOn)
        return exchangeLookAhead (e, vL, vR);

    return { vL, vR };
}
} // namespace

void SoundEngine::processSharedPath (float* left, float* right, int n, const EngineParams& params) noexcept
{
    trackPitchClassic (left, right, n, false);

    // MIDI plays no part here; a note-on that arrives meanwhile is spent, so that it cannot
    // retrigger the layers when the layer path takes over again.
    newNote = false;

    const auto active = findActiveLayers (params);
    updateSharedRamps (*this, params, active);

    const auto detector = makeSharedDetectorSettings (sampleRate, params);
    const auto shaping = makeSharedShaping (sampleRate, trackedHz, params);
    std::array<SharedLayerSettings, 3> layers;

    for (size_t i = 0; i < layers.size(); ++i)
        layers[i] = makeSharedLayerSettings (params.layers[i], active[i], params.trigger, trackedHz, sampleRate);

    const auto chain = makeSharedOutputSettings (sampleRate, params);

    GainReductionMaxima maxima;
    const auto mono = left == right;

    for (int j = 0; j < n; ++j)
    {
        const auto dryL = left[j];
        const auto dryR = mono ? dryL : right[j];
        const auto hit = detectSharedHit (*this, detector, dryL, dryR);
        const SharedLayerInput input { hit.event, hit.velocity, hit.drive, gateOpen, loopReadPoint (sharedLoopPosition) };

        LayerSums sums;

        for (size_t i = 0; i < layers.size(); ++i)
            renderSharedLayer (*this, voices[i], layers[i], input, levelRamps[i].getNextValue(), sums);

        sharedLoopPosition += bankRateRatio;

        if (sharedLoopPosition >= loopLength)
            sharedLoopPosition -= loopLength;

        const auto shadow = shadowRamp.getNextValue();
        const auto wet = shapeShadow (*this, shaping, sums, hit.rise, shadow);
        writeOutputSample (left, right, j, mono, processSharedOutput (*this, chain, wet, dryL, dryR, shadow, maxima));
    }

    compReductionMaxDb = maxima.compressorDb;
}
