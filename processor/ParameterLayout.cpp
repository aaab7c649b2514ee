/*
 * Builds parameter identifiers, value-to-text functions and the processor's parameter layout from
 * the global and layer definition tables. A layer parameter's identifier is "l", the 1-based layer
 * number, then the table suffix. isLayerParameterId inverts this by checking the prefix and
 * matching the suffix against the layer table. createLayout emits the globals before
 * numGlobalParametersBeforeLayers, then each layer's parameters in LayerParameter order, then the
 * remaining globals. That order is the order the host sees. makeParameter picks the JUCE parameter
 * class from each definition's kind and attaches a text function chosen from its ValueText.
 */
#include "ParameterLayout.h"
#include "DecimalText.h"
#include "GuardedParameters.h"
#include "SoundTable.h"
#include "VelunderProcessor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Collects the identifiers in the array's order.
template <typename Parameter, size_t size>
juce::StringArray identifiersOf (const std::array<Parameter, size>& parameters)
{
    juce::StringArray ids;

    for (auto parameter : parameters)
        ids.add (definitionOf (parameter).id);

    return ids;
}
} // namespace

// Filled during static initialisation, in the same order as shapingParameters and
// userDefaultParameters.
const juce::StringArray shapingSuffixes = identifiersOf (shapingParameters);
const juce::StringArray userDefaultIds = identifiersOf (userDefaultParameters);

juce::String parameterId (int layer, LayerParameter parameter)
{
    // Layer indices are 0-based, but the identifier number is 1-based: layer 2 and `tex` give
    // "l3tex".
    return "l" + juce::String (layer + 1) + definitionOf (parameter).id;
}

bool isLayerParameterId (const juce::String& id)
{
    // Only the single character after 'l' is read as the layer number: "l2tex" gives 1, which must
    // be below numLayers. Anything under 3 characters has no suffix and is rejected.
    if (id.length() < 3 || id[0] != 'l' || ! juce::isPositiveAndBelow (id[1] - '1', numLayers))
        return false;

    const auto suffix = id.substring (2);
    // The suffix must equal a layer table identifier exactly, so "l2texX" is rejected.
    return std::any_of (layerParameterTable.begin(), layerParameterTable.end(),
                        [&] (const ParameterDefinition& definition) { return suffix == definition.id; });
}

namespace
{
/** A value that is not finite is shown as 0, and one beyond any parameter's range cannot
    overflow the whole number it is rounded to. */
float printable (float value)
{
    return std::isfinite (value) ? juce::jlimit (-1.0e6f, 1.0e6f, value) : 0.0f;
}

juce::String roundedText (float value, const char* unit)
{
    // Rounds with the current rounding mode, which is ties-to-even by default: 2.5 shows as "2"
    // and 3.5 as "4".
    return juce::String ((int) std::nearbyint (printable (value))) + unit;
}
} // namespace

juce::String percentText (float value, int)
{
    return roundedText (value, " %");
}

juce::String toneText (float value, int)
{
    value = printable (value);

    // The test runs before rounding, so 2450 shows as "2.5 kHz", while 999.6 stays below 1000 and
    // rounds to "1000 Hz".
    if (value >= 1000.0f)
        return juce::String (value / 1000.0f, 1) + " kHz";

    return roundedText (value, " Hz");
}

juce::String decibelText (float value, int)
{
    value = printable (value);

    return decimalText (value, 1) + " dB";
}

juce::String ghostGateText (float value, int)
{
    value = printable (value);

    if (value < 0.5f)
        return "Off";

    // The level is 0.37 times the value minus 40, with the value held at 100 or below: 100 gives
    // -3 and 50 gives -21.5.
    return juce::String (std::min (value, 100.0f) * 37.0f / 100.0f - 40.0f, 0) + " dB";
}

juce::String semitoneText (int value, int)
{
    return juce::String (value) + " st";
}

juce::String timeText (float value, int)
{
    value = printable (value);

    // 1500 shows as "1.50 s", 2.5 as "2.5 ms", and values from 10 up to 1000 use no decimals.
    if (value >= 1000.0f)
        return juce::String (value / 1000.0f, 2) + " s";

    if (value < 10.0f)
        return juce::String (value, 1) + " ms";

    return juce::String (value, 0) + " ms";
}

juce::String centsText (float value, int)
{
    value = printable (value);

    return decimalText (value, 1) + " ct";
}

juce::String roundedCentsText (float value, int)
{
    return roundedText (value, " ct");
}

juce::String hertzText (float value, int)
{
    return roundedText (value, " Hz");
}

juce::String ratioText (float value, int)
{
    value = printable (value);

    return decimalText (value, 1) + ":1";
}

//==============================================================================
namespace
{
using FloatText = juce::String (*) (float, int);
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// Maps each ValueText to its function. Plain and semitone have no float function and return
// nullptr, which attaches no formatter to a float parameter.
FloatText floatTextOf (ValueText text)
{
    switch (text)
    {
        case ValueText::percent: return percentText;
        case ValueText::tone: return toneText;
        case ValueText::decibel: return decibelText;
        case ValueText::ghostGate: return ghostGateText;
        case ValueText::time: return timeText;
        case ValueText::cents: return centsText;
        case ValueText::roundedCents: return roundedCentsText;
        case ValueText::hertz: return hertzText;
        case ValueText::ratio: return ratioText;
        case ValueText::plain:
        case ValueText::semitone: break;
    }

    return nullptr;
}

/** A continuous range; a skewed one puts `centre` at the middle of the control's travel. */
juce::NormalisableRange<float> rangeOf (const ParameterDefinition& definition)
{
    const auto min = definition.min;
    const auto max = definition.max;

    if (! definition.skewed)
        return { min, max };

    // The range maps a value to its proportion raised to `skew`. Solving for the centre landing at
    // 0.5 gives log 0.5 / log of the centre's proportion. For 20..20000 with centre 1000, the
    // proportion is about 0.049 and the skew about 0.23.
    const float skew = std::log (0.5f) / std::log ((definition.centre - min) / (max - min));
    return { min, max, 0.0f, skew, false };
}

juce::StringArray soundNames()
{
    juce::StringArray names;

    // Built once per layout and shared by every sound parameter, in sound-table order, so a choice
    // index is a table index.
    for (const auto& sound : soundTable)
        names.add (sound.displayName);

    return names;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterDefinition& definition,
                                                           const juce::String& id, const juce::String& name,
                                                           float defaultValue, const juce::StringArray& sounds)
{
    using Kind = ParameterDefinition::Kind;
    const juce::ParameterID parameterID { id, 1 };

    // The `sound` kind leaves the switch and is built after it, as a choice over the sound names.
    switch (definition.kind)
    {
        case Kind::real:
            return std::make_unique<FloatParameter> (
                parameterID, name, rangeOf (definition), defaultValue,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction (floatTextOf (definition.text)));

        case Kind::toggle:
            // A default above 0.5 starts the switch on.
            return std::make_unique<SwitchParameter> (parameterID, name, defaultValue > 0.5f);

        case Kind::whole:
        {
            juce::AudioParameterIntAttributes attributes;

            if (definition.text == ValueText::semitone)
                attributes = attributes.withStringFromValueFunction (semitoneText);

            // The float bounds and default are truncated to int for the integer range.
            return std::make_unique<NaNRefusingParameter<juce::AudioParameterInt>> (parameterID, name, (int) definition.min, (int) definition.max,
                                                              (int) defaultValue, attributes);
        }

        case Kind::choice:
            return std::make_unique<NaNRefusingParameter<juce::AudioParameterChoice>> (
                parameterID, name, juce::StringArray (definition.choices.data(), (int) definition.choices.size()),
                (int) defaultValue);

        case Kind::sound:
            break;
    }

    // The default is read as an index into the sound names.
    return std::make_unique<NaNRefusingParameter<juce::AudioParameterChoice>> (parameterID, name, sounds, (int) defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VelunderProcessor::createLayout()
{
    // Parameters are created in host order. Changing the split point or the table order reorders
    // the host's list, but not the identifiers.
    Parameters params;
    const auto sounds = soundNames();

    const auto addGlobal = [&] (size_t index)
    {
        const auto& definition = globalParameterTable[index];
        params.push_back (makeParameter (definition, definition.id, definition.name, definition.defaultValue, sounds));
    };

    for (size_t g = 0; g < (size_t) numGlobalParametersBeforeLayers; ++g)
        addGlobal (g);

    for (int layer = 0; layer < numLayers; ++layer)
    {
        for (size_t k = 0; k < layerParameterTable.size(); ++k)
        {
            const auto parameter = (LayerParameter) k;
            // Host-visible name, for example "Layer 2 " followed by the definition's name. The
            // default comes per layer from layerDefault.
            const auto name = "Layer " + juce::String (layer + 1) + " " + definitionOf (parameter).name;
            params.push_back (makeParameter (definitionOf (parameter), parameterId (layer, parameter), name,
                                             layerDefault (layer, parameter), sounds));
        }
    }

    for (size_t g = (size_t) numGlobalParametersBeforeLayers; g < globalParameterTable.size(); ++g)
        addGlobal (g);

    // The layout takes the parameters from `params`.
    return { params.begin(), params.end() };
}
