/*
 * Draws new values for one layer's shaping parameters and, unless the step is subtle, its sound
 * and character. It first switches the processor into layer mode. The switch folds each layer's
 * octave into its transpose, sets the octave to 0, then turns the layer-mode parameter on. All
 * values are written normalised through setValueNotifyingHost, so the host sees every change.
 */
#include "ParameterLayout.h"
#include "VelunderProcessor.h"

#include <algorithm>

namespace
{
float clampToUnit (float value)
{
    return value < 0.0f ? 0.0f : std::min (value, 1.0f);
}
} // namespace

void VelunderProcessor::randomiseLayer (bool subtle, int layer)
{
    // Runs before any value is drawn, so the layer mode is already on when this layer's parameters
    // change.
    convertToLayerMode();

    // An out-of-range index goes to the nearest layer: -1 draws for layer 0, and numLayers draws
    // for the last layer.
    layer = juce::jlimit (0, numLayers - 1, layer);

    for (auto parameter : shapingParameters)
    {
        auto* param = apvts.getParameter (parameterId (layer, parameter));
        const float current = param->getValue();
        // r lies in [0, 1). Current 0.5 and r 0.75 give 0.54 as a subtle step, or 0.7 as a fresh
        // draw. Current 0.05 and r 0 step to -0.03, which clamps to 0.
        const float r = random.nextFloat();

        // A subtle step moves at most 0.08 of the travel; a fresh draw keeps clear of both ends.
        const float value = subtle ? clampToUnit (current + (r - 0.5f) * 0.16f)
                                   : 0.1f + 0.8f * r;
        param->setValueNotifyingHost (value);
    }

    // A subtle step leaves the sound and the character as they are.
    if (subtle)
        return;

    // Every sound and every character is equally likely.
    for (auto parameter : { LayerParameter::tex, LayerParameter::character })
    {
        auto* param = apvts.getParameter (parameterId (layer, parameter));
        const int steps = param->getNumSteps();
        const int choice = random.nextInt (steps);
        // Spreads the choices evenly over 0..1: 4 steps and choice 2 give 2/3. The max guards a
        // single-step parameter against dividing by zero.
        param->setValueNotifyingHost ((float) choice / (float) std::max (1, steps - 1));
    }
}

void VelunderProcessor::convertToLayerMode()
{
    auto* layerMode = apvts.getParameter (parameterId (GlobalParameter::layerMode));

    // The switch reads as on from 0.5 up. In that case nothing is refolded, so calling this again
    // leaves the pitches alone.
    if (layerMode->getValue() >= 0.5f)
        return;

    for (int layer = 0; layer < numLayers; ++layer)
    {
        auto* transpose = apvts.getParameter (parameterId (layer, LayerParameter::transpose));
        auto* octave = apvts.getParameter (parameterId (layer, LayerParameter::oct));

        // Works in plain values: transpose 5 and octave 2 give 29 semitones, which the next line
        // clamps to 24.
        float semitones = apvts.getRawParameterValue (transpose->getParameterID())->load()
                          + 12.0f * apvts.getRawParameterValue (octave->getParameterID())->load();
        semitones = semitones < -24.0f ? -24.0f : std::min (semitones, 24.0f);

        transpose->setValueNotifyingHost (transpose->convertTo0to1 (semitones));
        octave->setValueNotifyingHost (octave->convertTo0to1 (0.0f));
    }

    // Set only after every layer is converted.
    layerMode->setValueNotifyingHost (1.0f);
}
