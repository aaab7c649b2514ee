#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vl
{

/** One mode of a struck object. */
struct Partial
{
    float frequency;  // Hz
    float amplitude;
    float decayTime;  // seconds to fall by 60 dB
};

/** Synthesises one variation (0..3) of a one-shot sound: one second at 48 kHz, mono.

    Sets out to 48000 samples, renders the sound's recipe into it, fades out its last 50 ms and
    scales it to a peak magnitude of 0.6. The variation seeds the random spread of the strike, so
    each variation is a slightly different strike of the same object and the same arguments
    always give the same samples. Allocates.
*/
void renderOneShotSound (int sound, int variation, std::vector<float>& out);

/** Adds decaying sine partials to out from sample trunc (start x 48000) on.

    Each partial's frequency, amplitude, decay and starting phase are spread at random by four
    draws from random, in list order; a partial stops when its amplitude falls to 0.00001 or at
    the end of out.
*/
void addModes (std::vector<float>& out, const std::vector<Partial>& partials, float start, float gain, juce::Random& random);

/** Adds a burst of low-passed noise to out from sample trunc (start x 48000) on.

    The burst lasts three times its randomly spread nominal length and falls by exp (-3) over
    that time; it is cut at the end of out.
*/
void addNoiseBurst (std::vector<float>& out, float start, float lengthMs, float gain, float cutoffHz, juce::Random& random);

} // namespace vl
