#pragma once

#include <cmath>

/** Keeps what the host hands the audio callback within what the engine can take.

    The engine's detectors, powers and filters carry every input sample forward: one sample that
    is not a number or infinite would stay in them for good, and one of absurd size overflows
    them once squared. The guard runs once over each channel before anything reads it.
*/
namespace InputGuard
{
/** The loudest input sample passed on as it is: 60 dB above full scale, beyond any real audio,
    yet far enough from the float range that its squares and sums stay finite. */
constexpr float loudestSample = 1000.0f;

/** In place: a sample that is not a number or infinite becomes silence, a finite one beyond
    +-loudestSample is held at that bound, every other sample is left bit for bit as it was. */
inline void makeSafe (float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto x = samples[i];

        // Not-a-number fails this comparison too.
        if (! (std::abs (x) <= loudestSample))
            samples[i] = std::isfinite (x) ? std::copysign (loudestSample, x) : 0.0f;
    }
}
} // namespace InputGuard
