#pragma once

namespace vl
{

/** Adds amplitude x decay^n x sin (phase + n x omega) to out[n] for n = 0 .. count - 1.

    Needs no sine or exponential per sample: a table holds the first 32 steps of the decaying
    rotation, and a rotation recurrence in double precision carries the oscillator from one block
    of 32 samples to the next, so the inner loop is single-precision multiply-adds that vectorise.
    Each sample stays within about 3e-7 of the amplitude over a few hundred thousand samples.
*/
void addDecayingSine (float* out, int count, double amplitude, double decay, double phase, double omega) noexcept;

} // namespace vl
