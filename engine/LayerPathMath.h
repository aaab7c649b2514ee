#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

    /** tanh of a float, rounded correctly in all but rare cases (the C library's tanhf is one or
        two steps off in a few percent of cases) and, inlined, cheaper than its call.

        Below |x| = 1/16 a Taylor series; above, (e^2|x| - 1) / (e^2|x| + 1) with e^y split into
        2^k times a Taylor polynomial of e^r, |r| <= ln 2 / 2, whose relative error stays near 1e-14.
        From |x| = 9.5 on the result is 1 in single precision.
    */
    inline float tanh (float x) noexcept
    {
        const auto a = std::min (std::abs ((double) x), 9.5);
        double t;

        if (a < 0.0625)
        {
            const auto a2 = a * a;
            t = a * (1.0 + a2 * (-1.0 / 3.0 + a2 * (2.0 / 15.0 + a2 * (-17.0 / 315.0 + a2 * (62.0 / 2835.0
                          + a2 * (-1382.0 / 155925.0))))));
        }
        else
        {
            const auto octaves = 2.0 * a * 1.4426950408889634;          // 2a / ln 2
            const auto k = (int64_t) (octaves + 0.5);
            const auto r = (octaves - (double) k) * 0.6931471805599453;
            const auto r2 = r * r, r4 = r2 * r2;
            const auto poly = (1.0 + r) + r2 * (1.0 / 2.0 + r * (1.0 / 6.0))
                            + r4 * ((1.0 / 24.0 + r * (1.0 / 120.0)) + r2 * (1.0 / 720.0 + r * (1.0 / 5040.0)))
                            + r4 * r4 * ((1.0 / 40320.0 + r * (1.0 / 362880.0)) + r2 * (1.0 / 3628800.0 + r * (1.0 / 39916800.0)));
            const auto scaleBits = (uint64_t) (k + 1023) << 52;
            double scale;
            std::memcpy (&scale, &scaleBits, sizeof (scale));
            const auto expm1 = poly * scale - 1.0;
            t = expm1 / (expm1 + 2.0);
        }

        return std::copysign ((float) t, x);
    }

    /** tanh of a left and a right value; a centred signal gives both the same, taken once. */
    inline void tanhPair (float& left, float& right) noexcept
    {
        const bool same = left == right;
        left = tanh (left);
        right = same ? left : tanh (right);
    }

    /** x^0.75 for x >= 0 as the square root of x sqrt(x), in double precision: the same as
        std::pow (x, 0.75f) but in rare last-bit cases, at a fraction of its cost. */
    inline float powerThreeQuarters (float x) noexcept
    {
        const auto d = (double) x;
        return (float) std::sqrt (d * std::sqrt (d));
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
