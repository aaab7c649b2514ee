#pragma once

#include "EngineParams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

/** A layer's ADSR for a stretch. The envelope runs through the states 0 idle, 1 attack,
    2 decay, 3 sustain and 4 release. */
struct LayerEnvelope
{
    float attackStep, decayCoef, releaseCoef, sustainLevel;
    int32_t stateAfterDecay;        // sustain in Envelope Wrap, else straight on to the release
    bool releaseOnClosedGate;       // Envelope Wrap: a closed gate releases the envelope
    float endLevel;                 // the release falls silent below this level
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
    s.stateAfterDecay = trigger == 0 ? 3 : 4;
    s.releaseOnClosedGate = trigger == 0;
    s.endLevel = endLevel;
    return s;
}

/** Moves the envelope with state `state` and level `level` on by one sample. */
inline void advanceLayerEnvelope (int32_t& state, float& level, const LayerEnvelope& s, bool gateOpen) noexcept
{
    switch (state)
    {
        case 1:
            level += s.attackStep;

            if (level >= 1.0f)
            {
                level = 1.0f;
                state = 2;
            }
            break;

        case 2:
            level = (level - s.sustainLevel) * s.decayCoef + s.sustainLevel;

            if (level - s.sustainLevel < 0.002f)
                state = s.stateAfterDecay;
            break;

        case 3:
            level = s.sustainLevel;
            break;

        case 4:
            level *= s.releaseCoef;

            if (level < s.endLevel)
            {
                level = 0.0f;
                state = 0;
            }
            break;

        default:
            break;
    }

    if (s.releaseOnClosedGate && ! gateOpen && state >= 1 && state <= 3)
        state = 4;
}
