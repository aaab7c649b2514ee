#pragma once

#include <cstdint>
#include <limits>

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

/** The largest gain reductions of a stretch. */
struct GainReductionMaxima
{
    float compressorDb = 0.0f;
    float limiterGain = 1.0f;       // the limiter's smallest gain; its reduction in dB is taken once

    /** The limiter's largest reduction in dB, at most 100. */
    float limiterDb() const noexcept;
};

/** The saturation curves' normalisers tanh(D) and tanh(0.2 D) for the drive D they were taken
    at; the smoothed drive settles, and then they need no new tanh. */
struct SaturationNormaliser
{
    float drive = std::numeric_limits<float>::quiet_NaN();
    float tanhOfDrive = 1.0f, tanhOfOffset = 0.0f;
};

/** What the chain carries from sample to sample within one stretch. */
struct OutputChainRun
{
    GainReductionMaxima maxima;
    SaturationNormaliser saturation;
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
                                  OutputChainRun& run) noexcept;
