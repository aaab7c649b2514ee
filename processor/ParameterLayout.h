#pragma once

#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>

/** The identifier of a global parameter. */
constexpr const char* parameterId (GlobalParameter parameter)
{
    return definitionOf (parameter).id;
}

/** The identifier of a layer parameter of layer index `layer` (0 for layer 1): "l1on" for 0 and `on`. */
juce::String parameterId (int layer, LayerParameter parameter);

/** True for the identifier of a layer parameter of any layer ("l2tex"), false for a global one
    ("limitOn", "layerMode") and for anything else. */
bool isLayerParameterId (const juce::String& id);

/** The 25 per-layer parameter suffixes in host order; layer n's identifiers are "l" + n + suffix. */
inline constexpr auto layerSuffixes = []
{
    std::array<const char*, numLayerParameters> suffixes {};

    for (size_t k = 0; k < suffixes.size(); ++k)
        suffixes[k] = layerParameterTable[k].id;

    return suffixes;
}();

/** The per-layer shaping parameters that layer randomisation draws new values for. */
inline constexpr std::array<LayerParameter, 6> shapingParameters {
    LayerParameter::tightness, LayerParameter::pitchLock, LayerParameter::snap,
    LayerParameter::tone, LayerParameter::distance, LayerParameter::width
};

/** The suffixes of `shapingParameters`. */
extern const juce::StringArray shapingSuffixes;

/** The global parameters kept as per-user defaults. */
inline constexpr std::array<GlobalParameter, 8> userDefaultParameters {
    GlobalParameter::pitchMode, GlobalParameter::pitchSmooth, GlobalParameter::pitchHold, GlobalParameter::pitchGlide,
    GlobalParameter::pitchLow, GlobalParameter::pitchHigh, GlobalParameter::pitchSens, GlobalParameter::bendRange
};

/** The identifiers of `userDefaultParameters`. */
extern const juce::StringArray userDefaultIds;

//==============================================================================
// Value-to-text functions of the parameters; the maximum length is ignored.

/** Nearest whole number (ties to even) + " %". */
juce::String percentText (float value, int maximumLength);
/** "2.4 kHz" from 1000 Hz up, "250 Hz" below. */
juce::String toneText (float value, int maximumLength);
/** One decimal place + " dB". */
juce::String decibelText (float value, int maximumLength);
/** "Off" below 0.5, else the gate level in dB. */
juce::String ghostGateText (float value, int maximumLength);
/** Whole semitones + " st". */
juce::String semitoneText (int value, int maximumLength);
/** Seconds with two decimals from 1000 ms up, otherwise milliseconds. */
juce::String timeText (float value, int maximumLength);
/** One decimal place + " ct". */
juce::String centsText (float value, int maximumLength);
/** Nearest whole number (ties to even) + " ct". */
juce::String roundedCentsText (float value, int maximumLength);
/** Nearest whole number (ties to even) + " Hz". */
juce::String hertzText (float value, int maximumLength);
/** One decimal place + ":1". */
juce::String ratioText (float value, int maximumLength);
