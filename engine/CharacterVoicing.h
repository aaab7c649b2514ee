#pragma once

#include <cstdint>

/** What each "character" (0 Velvet, 1 Crisp, 2 Haze) does to the tone and distance stages. */
namespace CharacterVoicing
{
    /** The factor from "tone" to the tone filter's cut-off: Crisp opens it, Velvet closes it. */
    inline float cutoffScale (int32_t character) noexcept
    {
        return character == 1 ? 1.35f : (character == 2 ? 1.0f : 0.72f);
    }

    /** How much of the signal above the tone filter's cut-off passes on. */
    inline float toneBlend (int32_t character) noexcept
    {
        return character == 1 ? 0.75f : (character == 2 ? 0.45f : 0.3f);
    }

    /** What Haze adds to the distance amount. */
    inline float extraDistance (int32_t character) noexcept
    {
        return character == 2 ? 0.15f : 0.0f;
    }
}
