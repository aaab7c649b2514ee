#pragma once

#include "LayerEnvelope.h"
#include "SoundKind.h"

#include <cstdint>

class SoundEngine;
struct EngineVoice;
struct LayerParams;
struct LayerSums;

/** Values of one layer on the shared path that stay fixed for a stretch. */
struct SharedLayerSettings
{
    int32_t sound;          // clamped "tex"
    bool active;            // the layer may start
    SoundKind kind;
    float synthHz;          // the tracked pitch moved by whole octaves
    bool adsr;
    LayerEnvelope envelope;
};

/** The position in the loop textures, shared by every layer, for one sample. */
struct LoopReadPoint
{
    int32_t index, next;
    float fraction;
};

/** What the detector hands each layer for one sample. */
struct SharedLayerInput
{
    bool event;
    float velocity;
    float drive;
    bool gateOpen;
    LoopReadPoint loop;
};

SharedLayerSettings makeSharedLayerSettings (const LayerParams& layer, bool active, int32_t trigger,
                                             float trackedHz, double sampleRate) noexcept;

/** Plays one sample of a layer at its stored pitch (synth sounds at the tracked pitch) and
    adds it, at level `level`, to `sums`. */
void renderSharedLayer (SoundEngine& engine, EngineVoice& voice, const SharedLayerSettings& settings,
                        const SharedLayerInput& input, float level, LayerSums& sums) noexcept;
