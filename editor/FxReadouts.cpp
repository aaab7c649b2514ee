/*
 * Formats the editor's level, gain-reduction, threshold, ceiling and saturation readouts as short
 * strings, each number passed through decimalText with one decimal.
 */
#include "FxReadouts.h"
#include "DecimalText.h"
#include "FiniteValues.h"

#include <cmath>

juce::String levelText (float peak)
{
    // The negated comparison also sends NaN to "-inf", along with zero and negative peaks.
    if (! (peak > 0.00001f))
        return "-inf";

    // Example: a peak of 0.5 gives 20 × log10(0.5) ≈ -6.02, shown as "-6.0 dB".
    return decimalText (std::max (20.0f * std::log10 (peak), -100.0f), 1) + " dB";
}

juce::String reductionText (float reductionDb)
{
    return decimalText (finiteOrZero (reductionDb), 1) + " dB GR";
}

juce::String thresholdText (float thresholdDb)
{
    return "thr " + decimalText (thresholdDb, 1) + " dB";
}

juce::String ceilingText (float ceilingDb)
{
    return "ceiling " + decimalText (ceilingDb, 1) + " dB";
}

juce::String saturationStatusText (int mode)
{
    if (mode <= 0)
        return "SOFT HARMONICS";

    // Mode 1 is tape; any mode above 1 falls to tube.
    return mode == 1 ? "TAPE ROUNDING" : "TUBE WARMTH";
}
