#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

/** Linear gain of a drive in dB; 0 at -100 dB or below. */
float driveGain (float driveDb);

/** The saturator's static curve: mode 1 tape, 2 tube, any other soft; mix 0..1 blends from the dry input. */
float saturationCurve (float x, float gain, int mode, float mix);

/** The compressor's static curve in dB, without make-up gain. */
float compressorCurve (float inputDb, float thresholdDb, float ratio);

/** The clipper: straight up to 0.7 of its 0.95 ceiling, then a soft knee that never passes 0.95. */
float clipperCurve (float x, float gain);

/** Points on a transfer plot's curve from left to right. */
inline constexpr int transferCurvePoints = 121;

/** The curve's points in a plot's inner area (the area less 8 pixels on each side): the input
    range spread across it, the output clamped to its range bottom to top. An output that is not
    finite counts as 0.
*/
std::array<juce::Point<float>, transferCurvePoints> transferCurve (const std::function<float (float)>& curve,
                                                                   float inputMin, float inputMax,
                                                                   float outputMin, float outputMax,
                                                                   juce::Rectangle<float> plotArea);

/** A plot's inner area: 8 pixels in from each side, never negative. */
juce::Rectangle<float> plotInnerArea (juce::Rectangle<float> plotArea);
