#pragma once

#include "OutputChain.h"

class SoundEngine;

/** Follows the powers of the dry input and of the full mix and moves the gain-match factor
    towards their ratio; while the gate is closed the factor holds. */
void matchGain (SoundEngine& engine, const OutputChainSettings& settings,
                float dryL, float dryR, float outL, float outR) noexcept;

/** Stereo-linked peak compressor with make-up gain; keeps the stretch's largest reduction. */
void applyCompressor (SoundEngine& engine, const OutputChainSettings& settings,
                      float& left, float& right, GainReductionMaxima& maxima) noexcept;

/** Linear below 0.665, above that bending smoothly towards 0.95. */
float clip (float v) noexcept;

/** Stores a sample pair in the look-ahead lines and returns the pair stored one line length
    earlier. Both signal paths run their output through the same lines, so a change of path
    keeps the delay continuous. */
StereoSample exchangeLookAhead (SoundEngine& engine, float left, float right) noexcept;
