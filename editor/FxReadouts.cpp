#include "FxReadouts.h"
#include "FiniteValues.h"

#include <cmath>

juce::String levelText (float peak)
{
    if (! (peak > 0.00001f))
        return "-inf";

    return juce::String (std::max (20.0f * std::log10 (peak), -100.0f), 1) + " dB";
}

juce::String reductionText (float reductionDb)
{
    return juce::String (finiteOrZero (reductionDb), 1) + " dB GR";
}

juce::String thresholdText (float thresholdDb)
{
    return "thr " + juce::String (thresholdDb, 1) + " dB";
}

juce::String ceilingText (float ceilingDb)
{
    return "ceiling " + juce::String (ceilingDb, 1) + " dB";
}

juce::String saturationStatusText (int mode)
{
    if (mode <= 0)
        return "SOFT HARMONICS";

    return mode == 1 ? "TAPE ROUNDING" : "TUBE WARMTH";
}
