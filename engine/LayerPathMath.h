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
        /** Arithmetic on one double. */
        struct ScalarOps
        {
            using Value = double;
            static double constant (double v) noexcept             { return v; }
            static double add (double x, double y) noexcept        { return x + y; }
            static double sub (double x, double y) noexcept        { return x - y; }
            static double mul (double x, double y) noexcept        { return x * y; }
            static double div (double x, double y) noexcept        { return x / y; }
            static double magnitude (double x) noexcept            { return std::abs (x); }
            static double min (double x, double y) noexcept        { return std::min (x, y); }

            /** 2^k from a double holding k + 1.5 * 2^52, with k in its low mantissa bits. */
            static double powerOfTwo (double shifted) noexcept
            {
                uint64_t bits;
                std::memcpy (&bits, &shifted, sizeof (bits));
                const uint64_t scaleBits = (bits + 1023) << 52;
                double scale;
                std::memcpy (&scale, &scaleBits, sizeof (scale));
                return scale;
            }
        };

       #if VELUNDER_HAS_SSE2
        /** The same arithmetic on two doubles at once. */
        struct PairOps
        {
            using Value = __m128d;
            static __m128d constant (double v) noexcept            { return _mm_set1_pd (v); }
            static __m128d add (__m128d x, __m128d y) noexcept     { return _mm_add_pd (x, y); }
            static __m128d sub (__m128d x, __m128d y) noexcept     { return _mm_sub_pd (x, y); }
            static __m128d mul (__m128d x, __m128d y) noexcept     { return _mm_mul_pd (x, y); }
            static __m128d div (__m128d x, __m128d y) noexcept     { return _mm_div_pd (x, y); }
            static __m128d magnitude (__m128d x) noexcept
            {
                return _mm_and_pd (x, _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL)));
            }
            // std::min (x, y) is (y < x ? y : x); minpd (y, x) is that, NaN included.
            static __m128d min (__m128d x, __m128d y) noexcept     { return _mm_min_pd (y, x); }
            static __m128d powerOfTwo (__m128d shifted) noexcept
            {
                return _mm_castsi128_pd (_mm_slli_epi64 (_mm_add_epi64 (_mm_castpd_si128 (shifted), _mm_set1_epi64x (1023)), 52));
            }
        };
       #endif

        /** tanh of |x| as (e^2a - 1) / (e^2a + 1), a = min (|x|, 9.5), with e^2a - 1 taken as
            2^k (e^r - 1) + (2^k - 1), |r| <= ln 2 / 2: no branch, and no cancellation for small a,
            where k is 0. e^r - 1 is a Taylor polynomial whose relative error stays near 1e-14.
        */
        template <typename Ops>
        inline typename Ops::Value tanhOfMagnitude (typename Ops::Value x) noexcept
        {
            const auto c = Ops::constant;
            const auto add = Ops::add, sub = Ops::sub, mul = Ops::mul;
            const auto roundingShift = c (6755399441055744.0);     // 1.5 * 2^52: rounds to an integer

            const auto a = Ops::min (Ops::magnitude (x), c (9.5));
            const auto octaves = mul (mul (c (2.0), a), c (1.4426950408889634));   // 2a / ln 2
            const auto shifted = add (octaves, roundingShift);
            const auto k = sub (shifted, roundingShift);
            const auto scale = Ops::powerOfTwo (shifted);
            const auto r = mul (sub (octaves, k), c (0.6931471805599453));

            const auto r2 = mul (r, r), r4 = mul (r2, r2);
            const auto low = add (r, mul (r2, add (c (1.0 / 2.0), mul (r, c (1.0 / 6.0)))));
            const auto middle = mul (r4, add (add (c (1.0 / 24.0), mul (r, c (1.0 / 120.0))),
                                              mul (r2, add (c (1.0 / 720.0), mul (r, c (1.0 / 5040.0))))));
            const auto high = mul (mul (r4, r4), add (add (c (1.0 / 40320.0), mul (r, c (1.0 / 362880.0))),
                                                      mul (r2, add (c (1.0 / 3628800.0), mul (r, c (1.0 / 39916800.0))))));
            const auto expMinusOne = add (low, add (middle, high));

            const auto expm1 = add (mul (scale, expMinusOne), sub (scale, c (1.0)));
            return Ops::div (expm1, add (expm1, c (2.0)));
        }
    }

    /** tanh of a float, rounded correctly in all but rare cases (the C library's tanhf is one or
        two steps off in a few percent of cases) and, inlined, cheaper than its call.
        From |x| = 9.5 on the result is 1 in single precision.
    */
    inline float tanh (float x) noexcept
    {
        return std::copysign ((float) detail::tanhOfMagnitude<detail::ScalarOps> ((double) x), x);
    }

    /** tanh of a left and a right value, exactly as `tanh` gives them; on SSE2 both at once. */
    inline void tanhPair (float& left, float& right) noexcept
    {
       #if VELUNDER_HAS_SSE2
        alignas (16) double magnitudes[2];
        _mm_store_pd (magnitudes, detail::tanhOfMagnitude<detail::PairOps> (_mm_set_pd ((double) right, (double) left)));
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
