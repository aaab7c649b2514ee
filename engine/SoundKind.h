#pragma once

#include "SoundTable.h"

#include <cstdint>

/** How a layer plays a built-in sound. */
struct SoundKind
{
    bool synth, oneShot;    // neither means a loop texture
    int32_t synthType;      // the synth voice type of a synth sound, else 0
};

/** The kind of built-in sound `sound`, a valid table index. */
inline SoundKind kindOfSound (int32_t sound) noexcept
{
    const auto& info = soundTable[(size_t) sound];
    return { info.synth, info.oneShot, info.synth ? synthVoiceType (sound) : 0 };
}
