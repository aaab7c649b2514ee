#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/** Small arithmetic shared by the steps of the layer path. */
namespace LayerPathMath
{
    /** The per-sample coefficient of a one-pole smoother with a time constant of `seconds`. */
    inline float onePole (float seconds, float sampleRate) noexcept
    {
        return std::exp (-1.0f / (seconds * sampleRate));
    }

    /** A level in decibels as a linear gain; -100 dB and below count as silence. */
    inline float decibelsToGain (float decibels) noexcept
    {
        return decibels <= -100.0f ? 0.0f : std::pow (10.0f, decibels / 20.0f);
    }

    /** A sample count taken from a duration, truncated. */
    inline int32_t samplesFor (double seconds, double sampleRate) noexcept
    {
        return (int32_t) (seconds * sampleRate);
    }

    /** Adds one sample to an elapsed-time counter, holding it at its largest value instead of
        wrapping: a counter that wrapped after some twelve hours without a hit would read as
        "just triggered" and block every trigger, or run a decay envelope backwards.
    */
    inline void countSample (int32_t& counter) noexcept
    {
        if (counter < std::numeric_limits<int32_t>::max())
            ++counter;
    }

    /** Reads a power-of-two delay line at a fractional position, linearly interpolated.

        `position` may be up to one line length below 0. Both neighbours are wrapped: a position
        a hair below 0 rounds to exactly the line's length once the length is added, and its
        lower neighbour would otherwise lie one past the end.
    */
    inline float readDelayLine (const float* line, int32_t mask, float position) noexcept
    {
        if (position < 0.0f)
            position += (float) (mask + 1);

        const auto k = (int32_t) position;
        const auto t = position - (float) k;
        const auto x0 = line[k & mask];
        const auto x1 = line[(k + 1) & mask];
        return x0 + (x1 - x0) * t;
    }
}
