#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

/** A normalised value for parameter number `index` that no restore would leave it at by chance:
    `boolValue` for an on/off parameter, halfway between two steps for a stepped one, somewhere
    for a continuous one; as a host or its automation may set them.
*/
inline float offStepValue (const juce::AudioProcessorParameter& param, int index, float boolValue)
{
    const auto steps = param.getNumSteps();

    if (param.isBoolean())
        return boolValue;

    if (steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps())
        return ((float) (index % (steps - 1)) + 0.5f) / (float) (steps - 1);

    return std::fmod (0.137f + 0.29f * (float) index, 1.0f);
}
