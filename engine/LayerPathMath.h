#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define VELUNDER_HAS_SSE2 1
#else
 #define VELUNDER_HAS_SSE2 0
#endif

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

    namespace detail
    {
        /** 1.5 * 2^52: adding it rounds a small double to an integer held in the low mantissa bits. */
        constexpr double roundingShift = 6755399441055744.0;

        /** e^r - 1 for |r| <= ln 2 / 2, a Taylor polynomial whose relative error stays near 1e-14. */
        template <typename Value, typename Mul, typename Add, typename Constant>
        inline Value expMinusOne (Value r, Mul mul, Add add, Constant c) noexcept
        {
            const auto r2 = mul (r, r), r4 = mul (r2, r2);
            const auto low = add (r, mul (r2, add (c (1.0 / 2.0), mul (r, c (1.0 / 6.0)))));
            const auto middle = mul (r4, add (add (c (1.0 / 24.0), mul (r, c (1.0 / 120.0))),
                                              mul (r2, add (c (1.0 / 720.0), mul (r, c (1.0 / 5040.0))))));
            const auto high = mul (mul (r4, r4), add (add (c (1.0 / 40320.0), mul (r, c (1.0 / 362880.0))),
                                                      mul (r2, add (c (1.0 / 3628800.0), mul (r, c (1.0 / 39916800.0))))));
            return add (low, add (middle, high));
        }

        /** tanh of a magnitude a in [0, 9.5] as (e^2a - 1) / (e^2a + 1), with e^2a - 1 taken as
            2^k (e^r - 1) + (2^k - 1): no branch, and no cancellation for small a, where k is 0. */
        inline double tanhOfMagnitude (double a) noexcept
        {
            const auto octaves = 2.0 * a * 1.4426950408889634;          // 2a / ln 2
            const auto shifted = octaves + roundingShift;
            const auto k = shifted - roundingShift;

            uint64_t bits;
            std::memcpy (&bits, &shifted, sizeof (bits));
            const auto scaleBits = (bits + 1023) << 52;                 // 2^k, from k in the low bits
            double scale;
            std::memcpy (&scale, &scaleBits, sizeof (scale));

            const auto r = (octaves - k) * 0.6931471805599453;
            const auto q = expMinusOne<double> (r, [] (double x, double y) { return x * y; },
                                                [] (double x, double y) { return x + y; },
                                                [] (double v) { return v; });
            const auto expm1 = scale * q + (scale - 1.0);
            return expm1 / (expm1 + 2.0);
        }
    }

    /** tanh of a float, rounded correctly in all but rare cases (the C library's tanhf is one or
        two steps off in a few percent of cases) and, inlined, cheaper than its call.
        From |x| = 9.5 on the result is 1 in single precision.
    */
    inline float tanh (float x) noexcept
    {
        return std::copysign ((float) detail::tanhOfMagnitude (std::min (std::abs ((double) x), 9.5)), x);
    }

    /** tanh of a left and a right value, exactly as `tanh` gives them; on SSE2 both at once. */
    inline void tanhPair (float& left, float& right) noexcept
    {
       #if VELUNDER_HAS_SSE2
        const auto absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
        // min with the limit first keeps a NaN, as std::min (a, 9.5) does.
        const auto a = _mm_min_pd (_mm_set1_pd (9.5), _mm_and_pd (_mm_set_pd ((double) right, (double) left), absMask));
        const auto octaves = _mm_mul_pd (_mm_mul_pd (_mm_set1_pd (2.0), a), _mm_set1_pd (1.4426950408889634));
        const auto shifted = _mm_add_pd (octaves, _mm_set1_pd (detail::roundingShift));
        const auto k = _mm_sub_pd (shifted, _mm_set1_pd (detail::roundingShift));
        const auto scale = _mm_castsi128_pd (_mm_slli_epi64 (_mm_add_epi64 (_mm_castpd_si128 (shifted), _mm_set1_epi64x (1023)), 52));
        const auto r = _mm_mul_pd (_mm_sub_pd (octaves, k), _mm_set1_pd (0.6931471805599453));
        const auto q = detail::expMinusOne<__m128d> (r, [] (__m128d x, __m128d y) { return _mm_mul_pd (x, y); },
                                                     [] (__m128d x, __m128d y) { return _mm_add_pd (x, y); },
                                                     [] (double v) { return _mm_set1_pd (v); });
        const auto expm1 = _mm_add_pd (_mm_mul_pd (scale, q), _mm_sub_pd (scale, _mm_set1_pd (1.0)));
        const auto t = _mm_div_pd (expm1, _mm_add_pd (expm1, _mm_set1_pd (2.0)));

        alignas (16) double magnitudes[2];
        _mm_store_pd (magnitudes, t);
        left = std::copysign ((float) magnitudes[0], left);
        right = std::copysign ((float) magnitudes[1], right);
       #else
        left = tanh (left);
        right = tanh (right);
       #endif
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
