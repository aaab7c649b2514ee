#include "ParameterLayout.h"
#include "VelunderProcessor.h"

#include <algorithm>

namespace
{
juce::String layerPrefix (int layer)
{
    return "l" + juce::String (layer + 1);
}

float clampToUnit (float value)
{
    return value < 0.0f ? 0.0f : std::min (value, 1.0f);
}
} // namespace

void VelunderProcessor::randomiseLayer (bool subtle, int layer)
{
    undoManager.beginNewTransaction();
    convertToLayerMode();

    const auto prefix = layerPrefix (juce::jlimit (0, 2, layer));

    for (const auto& suffix : shapingSuffixes)
    {
        auto* param = apvts.getParameter (prefix + suffix);
        const float current = param->getValue();
        const float r = random.nextFloat();

        // A subtle step moves at most 0.08 of the travel; a fresh draw keeps clear of both ends.
        const float value = subtle ? clampToUnit (current + (r - 0.5f) * 0.16f)
                                   : 0.1f + 0.8f * r;
        param->setValueNotifyingHost (value);
    }

    if (subtle)
        return;

    // Every sound and every character is equally likely.
    for (const char* suffix : { "tex", "character" })
    {
        auto* param = apvts.getParameter (prefix + suffix);
        const int steps = param->getNumSteps();
        const int choice = random.nextInt (steps);
        param->setValueNotifyingHost ((float) choice / (float) std::max (1, steps - 1));
    }
}

void VelunderProcessor::convertToLayerMode()
{
    auto* layerMode = apvts.getParameter ("layerMode");

    if (layerMode->getValue() >= 0.5f)
        return;

    for (int layer = 0; layer < 3; ++layer)
    {
        const auto prefix = layerPrefix (layer);
        auto* transpose = apvts.getParameter (prefix + "transpose");
        auto* octave = apvts.getParameter (prefix + "oct");

        float semitones = apvts.getRawParameterValue (prefix + "transpose")->load()
                        + 12.0f * apvts.getRawParameterValue (prefix + "oct")->load();
        semitones = semitones < -24.0f ? -24.0f : std::min (semitones, 24.0f);

        transpose->setValueNotifyingHost (transpose->convertTo0to1 (semitones));
        octave->setValueNotifyingHost (octave->convertTo0to1 (0.0f));
    }

    layerMode->setValueNotifyingHost (1.0f);
}
