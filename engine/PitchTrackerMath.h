#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

/** Small pieces shared by the two pitch trackers. */
namespace PitchTrackerMath
{
    /** The state of a box-filter decimator feeding a ring of decimated mono samples. */
    struct DecimatorState
    {
        float* ring;
        int32_t ringSize;
        int32_t& write;
        int32_t& decimCount;
        int32_t& hopCount;
        float& accum;
    };

    /** Adds one input sample pair; returns true when a hop of decimated samples is complete.

        The counters are compared with >= rather than == because they survive a change of
        sample rate: when the decimation factor drops below a count already gathered, the
        next sample still completes the decimated sample instead of counting on forever.
    */
    inline bool pushSample (DecimatorState s, float left, float right,
                            int32_t decimation, int32_t hop) noexcept
    {
        s.accum += (left + right) * 0.5f;

        if (++s.decimCount < decimation)
            return false;

        s.ring[s.write] = s.accum / (float) s.decimCount;
        s.write = (s.write + 1) % s.ringSize;
        s.accum = 0.0f;
        s.decimCount = 0;

        if (++s.hopCount < hop)
            return false;

        s.hopCount = 0;
        return true;
    }

    /** Offset of a parabola's vertex through three equally spaced values, within -0.5..0.5. */
    inline double parabolicOffset (double before, double at, double after) noexcept
    {
        const auto den = before - 2.0 * at + after;

        if (std::abs (den) <= 1.0e-9)
            return 0.0;

        return std::clamp (0.5 * (before - after) / den, -0.5, 0.5);
    }

    /** Distance between two frequencies in semitones, always positive. */
    inline float semitonesApart (float a, float b) noexcept
    {
        return std::abs (12.0f * std::log2 (a / b));
    }

    inline float hzToNote (float hz) noexcept     { return 69.0f + 12.0f * std::log2 (hz / 440.0f); }
    inline float noteToHz (float note) noexcept   { return 440.0f * std::pow (2.0f, (note - 69.0f) / 12.0f); }

    /** The first count values of a history, sorted ascending. */
    struct SortedHistory
    {
        std::array<float, 5> values {};
        int count = 0;

        float median() const noexcept  { return values[(size_t) (count / 2)]; }
        float span() const noexcept    { return values[(size_t) (count - 1)] - values[0]; }
    };

    inline SortedHistory sortHistory (const std::array<float, 5>& history, int count) noexcept
    {
        SortedHistory sorted;
        sorted.count = count;
        for (int i = 0; i < count; ++i)
        {
            const float value = history[(size_t) i];
            int j = i;

            for (; j > 0 && sorted.values[(size_t) j - 1] > value; --j)
                sorted.values[(size_t) j] = sorted.values[(size_t) j - 1];

            sorted.values[(size_t) j] = value;
        }

        return sorted;
    }
}
