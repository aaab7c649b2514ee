#pragma once

#include <cstdint>

class SoundEngine;
struct EngineParams;
struct LayerSums;

/** Values of the layer path's mix and output chain that stay fixed for a stretch. */
struct OutputChainSettings
{
    bool gainMatch, delta;
    float gainMatchPower400ms, gainMatchGain250ms;
    float smooth25ms;
    float saturationMixTarget, saturationDriveTarget;
    int32_t saturationMode;         // 0 Soft, 1 Tape, 2 Tube
    bool compressorOn;
    float compressorThresholdDb, compressorSlope, makeup, compressorAttack, compressorRelease;
    bool clipperOn;
    float clipGain;
    bool limiterOn;
    float ceiling, limiterRelease;
};

/** The largest gain reductions of a stretch, in dB. */
struct GainReductionMaxima
{
    float compressorDb = 0.0f;
    float limiterDb = 0.0f;
};

struct StereoSample
{
    float left, right;
};

OutputChainSettings makeOutputChainSettings (double sampleRate, const EngineParams& params) noexcept;

/** Empties the look-ahead delay when the limiter is switched on, so it starts without stale audio. */
void startLimiterIfSwitchedOn (SoundEngine& engine, bool limiterOn) noexcept;

/** Mixes the layers into the dry sample and runs the result through gain matching,
    saturation, compressor, output gain, clipper and look-ahead limiter. */
StereoSample processOutputSample (SoundEngine& engine, const OutputChainSettings& settings,
                                  const LayerSums& layers, float dryL, float dryR,
                                  GainReductionMaxima& maxima) noexcept;
