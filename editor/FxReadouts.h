#pragma once

#include <juce_core/juce_core.h>

/** A linear peak as "-12.3 dB" (never below -100 dB), or "-inf" at 0.00001 and below. */
juce::String levelText (float peak);

/** A gain reduction in dB as "4.2 dB GR". */
juce::String reductionText (float reductionDb);

/** The compressor plot's note: "thr -12.0 dB". */
juce::String thresholdText (float thresholdDb);

/** The limiter plot's note: "ceiling -1.0 dB". */
juce::String ceilingText (float ceilingDb);

/** The saturation status line by "satMode": "SOFT HARMONICS", "TAPE ROUNDING" or "TUBE WARMTH". */
juce::String saturationStatusText (int mode);
