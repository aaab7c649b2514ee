#pragma once

#include <cstdint>

/** The stages a layer's envelope runs through, as held in `EngineVoice::envState`. */
namespace EnvelopeStage
{
enum : int32_t
{
    idle,
    attack,
    decay,
    sustain,
    release
};
} // namespace EnvelopeStage
