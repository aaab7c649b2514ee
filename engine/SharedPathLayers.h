#pragma once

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
    bool synth, oneShot;    // kind of the sound; neither means a loop texture
    int32_t synthType;
    float synthHz;          // the tracked pitch moved by whole octaves
    bool adsr;
    bool envelopeWrap;      // "trigger" is Envelope Wrap: a closed gate releases the envelope
    float attackStep, decayCoef, releaseCoef, sustainLevel;
    int32_t stateAfterDecay;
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
