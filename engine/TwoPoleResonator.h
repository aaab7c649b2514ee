#pragma once

#include <algorithm>
#include <cmath>

namespace vl
{

/** A two-pole resonator at 48 kHz in single precision, tuned by centre frequency and 60 dB decay time. */
struct TwoPoleResonator
{
    float radius = 0.0f, a1 = 0.0f, a2 = 0.0f, gain = 0.0f, y1 = 0.0f, y2 = 0.0f;

    /** Sets new coefficients; the state carries on. The frequency is kept within 20..21600 Hz. */
    void tune (float frequency, float decayTime) noexcept
    {
        radius = std::exp (-6.91f / (std::max (decayTime, 0.0005f) * 48000.0f));
        const float radiusSquared = radius * radius;
        a2 = radiusSquared;
        gain = (1.0f - radiusSquared) / 2.0f;
        retune (frequency);
    }

    /** Moves the centre frequency, keeping the decay time and the state. */
    void retune (float frequency) noexcept
    {
        const float f = std::clamp (frequency, 20.0f, 21600.0f);
        a1 = 2.0f * radius * std::cos (6.2831855f * f / 48000.0f);
    }

    float tick (float x) noexcept
    {
        const float y = gain * x + a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace vl
