#pragma once

#include "LinearRamp.h"

#include <array>
#include <cstddef>
#include <utility>

/** A ramp and the value it is to reach. */
using RampTarget = std::pair<LinearRamp*, float>;

/** Aims every ramp at its target. On the first stretch after a reset, which the engine marks
    with a negative value in its shadow ramp `shadowRamp`, the ramps start at their targets
    instead of gliding there from silence.
*/
template <std::size_t N>
void aimRamps (const std::array<RampTarget, N>& targets, const LinearRamp& shadowRamp) noexcept
{
    const auto firstStretch = shadowRamp.getCurrentValue() < 0.0f;

    for (const auto& [ramp, target] : targets)
    {
        if (firstStretch)
            ramp->setCurrentAndTargetValue (target);

        ramp->setTargetValue (target);
    }
}
