#pragma once

#include "EngineParams.h"
#include "EnvelopeStage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

/** A layer's ADSR for a stretch, running through the stages of `EnvelopeStage`. */
struct LayerEnvelope
{
    float attackStep, decayCoef, releaseCoef, sustainLevel;
    int32_t stateAfterDecay; // sustain in Envelope Wrap, else straight on to the release
    bool releaseOnClosedGate; // Envelope Wrap: a closed gate releases the envelope
    float endLevel; // the release falls silent below this level
};

/** The envelope of `layer` at the rate `fs` under "trigger" mode `trigger`. The signal paths
    take the sustain level and the end of the release each in their own way, so the caller
    passes them in.
*/
inline LayerEnvelope makeLayerEnvelope (const LayerParams& layer, int32_t trigger, float sustainLevel,
                                        float endLevel, float fs) noexcept
{
    LayerEnvelope s {};
    s.attackStep = 1.0f / std::max (layer.attack * 0.001f * fs, 1.0f);
    s.decayCoef = std::exp (-4.6f / std::max (layer.decay * 0.001f * fs, 1.0f));
    s.releaseCoef = std::exp (-4.6f / std::max (layer.release * 0.001f * fs, 1.0f));
    s.sustainLevel = sustainLevel;
    s.stateAfterDecay = trigger == TriggerMode::envelopeWrap ? EnvelopeStage::sustain : EnvelopeStage::release;
    s.releaseOnClosedGate = trigger == TriggerMode::envelopeWrap;
    s.endLevel = endLevel;
    return s;
}

/** Moves the envelope with state `state` and level `level` on by one sample. */
inline void advanceLayerEnvelope (int32_t& state, float& level, const LayerEnvelope& s, bool gateOpen) noexcept
{
    switch (state)
    {
        case EnvelopeStage::attack:
            level += s.attackStep;

            if (level >= 1.0f)
            {
                level = 1.0f;
                state = EnvelopeStage::decay;
            }
            break;

        case EnvelopeStage::decay:
            level = (level - s.sustainLevel) * s.decayCoef + s.sustainLevel;

            if (level - s.sustainLevel < 0.002f)
                state = s.stateAfterDecay;
            break;

        case EnvelopeStage::sustain:
            level = s.sustainLevel;
            break;

        case EnvelopeStage::release:
            level *= s.releaseCoef;

            if (level < s.endLevel)
            {
                level = 0.0f;
                state = EnvelopeStage::idle;
            }
            break;

        default:
            break;
    }

    if (s.releaseOnClosedGate && ! gateOpen && state >= EnvelopeStage::attack && state <= EnvelopeStage::sustain)
        state = EnvelopeStage::release;
}
