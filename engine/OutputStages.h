#pragma once

#include "OutputChain.h"

class SoundEngine;

/** The level the shadow is softly limited to: about that of the input or of the enveloped
    hit, whichever is higher. `adsrPeak` is the largest envelope level of the layers with "adsr". */
float shadowNormaliser (const SoundEngine& engine, float adsrPeak) noexcept;

/** Mixes the shadow `wet`, already scaled by "mix", into the dry input, which dips by up to
    15 % as mix and shadow rise, and matches the gain on that full mix. Returns the full mix,
    or with "delta" the shadow alone, times the gain-match factor. */
StereoSample mixAndMatchGain (SoundEngine& engine, const OutputChainSettings& settings, float dryL, float dryR,
                              StereoSample wet, float mix, float shadow) noexcept;

/** Follows the powers of the dry input and of the full mix and moves the gain-match factor
    towards their ratio; while the gate is closed the factor holds. */
void matchGain (SoundEngine& engine, const OutputChainSettings& settings,
                float dryL, float dryR, float outL, float outR) noexcept;

/** Stereo-linked peak compressor with make-up gain; keeps the stretch's largest reduction. */
void applyCompressor (SoundEngine& engine, const OutputChainSettings& settings,
                      float& left, float& right, GainReductionMaxima& maxima) noexcept;

/** Linear below 0.665, above that bending smoothly towards 0.95. */
float clip (float v) noexcept;

/** Drives both channels into the clipper when it is on. */
void applyClipper (const OutputChainSettings& settings, float& left, float& right) noexcept;

/** Stores a sample pair in the look-ahead lines and returns the pair stored one line length
    earlier. Both signal paths run their output through the same lines, so a change of path
    keeps the delay continuous. */
StereoSample exchangeLookAhead (SoundEngine& engine, float left, float right) noexcept;

/** Writes sample `index` of a stretch; a mono bus, whose left and right are the same array,
    gets the mean of both channels. */
void writeOutputSample (float* left, float* right, int index, bool mono, StereoSample sample) noexcept;
