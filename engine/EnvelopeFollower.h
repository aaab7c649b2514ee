#pragma once

/** One step of an attack/release follower: coefficient `attack` while the input rises above
    the state, else `release`. Returns the new state. */
inline float followEnvelope (float state, float input, float attack, float release) noexcept
{
    const auto a = input > state ? attack : release;
    return (1.0f - a) * input + a * state;
}
