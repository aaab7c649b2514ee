#pragma once

#include <cmath>

/** A reading that is not finite counts as 0, so it can neither reach a drawing nor a text. */
inline float finiteOrZero (float value)
{
    return std::isfinite (value) ? value : 0.0f;
}
