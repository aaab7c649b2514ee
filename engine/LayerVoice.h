#pragma once

#include "LayerEnvelope.h"
#include "SoundKind.h"

#include <array>
#include <cstdint>

class SoundEngine;
struct EngineParams;
struct EngineVoice;
struct LayerParams;
struct UserSample;

/** Values of one layer that stay fixed for a stretch. */
struct LayerVoiceSettings
{
    int32_t sound;                  // clamped "tex"
    const UserSample* userSample;   // the imported one-shot when "user" is on, else null
    uint32_t userSampleGeneration;  // of that one-shot; 0 without one
    bool active;                    // the layer may start
    SoundKind kind;                 // of the selected sound
    bool adsr, track;
    LayerEnvelope envelope;
    float followRelease;
    float ratio;                    // playing speed of sampled material
    float targetHz;                 // frequency of synth sounds and the plucked string, before the glide
    float snap;
    float pitchLockTarget;
    float toneTarget, toneBlend;
    float lowTarget, midTarget, highTarget;
    float distanceTarget;
    float widthTarget;
};

/** Values shared by the three layers for a stretch. */
struct LayerPathCoefficients
{
    float sampleRate;
    bool midiJump;                  // synth frequencies jump instead of gliding on the first sample
    float attack3ms, glide6ms, snap8ms, smooth25ms, release60ms;
    float combDelayTarget;
    float lowSplit, highSplit;      // equaliser crossovers at 220 Hz and 3500 Hz
    float distanceScale;            // sample rate / 48 kHz
    float fadeStep;                 // restart crossfade per sample
};

/** What the detector hands each layer for one sample. */
struct LayerInput
{
    bool event;
    float velocity;
    bool gateOpen;
    float heldRms;
    bool firstSample;
};

/** The layers' contributions to one sample of the shadow. */
struct LayerSums
{
    float left = 0.0f, right = 0.0f;
    float adsrPeak = 0.0f;          // largest envelope level of the rendered layers with "adsr" on
};

LayerVoiceSettings makeLayerVoiceSettings (const LayerParams& layer, bool active, int32_t trigger,
                                           float pitchHz, double sampleRate) noexcept;

LayerPathCoefficients makeLayerPathCoefficients (double sampleRate, bool midiJump, float pitchHz) noexcept;

/** Renders one sample of a layer at level `level` and adds it to `sums`. */
void renderLayerVoice (SoundEngine& engine, EngineVoice& voice, const LayerVoiceSettings& settings,
                       const LayerPathCoefficients& shared, const LayerInput& input, float level,
                       LayerSums& sums) noexcept;
