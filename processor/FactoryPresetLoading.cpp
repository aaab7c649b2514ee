#include "VelunderProcessor.h"

#include "FactoryPresets.h"
#include "ParameterLayout.h"
#include "SettleParameters.h"
#include "SoundTable.h"
#include "StateKeys.h"

namespace
{
/** Sets a parameter from a value in its own units, telling the host, without a change gesture. */
void setPlainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    if (auto* parameter = tree.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float switchValue (bool on)
{
    return on ? 1.0f : 0.0f;
}

/** Sets the global parameters from the preset, and those every factory preset plays with the same. */
void setFactoryGlobals (juce::AudioProcessorValueTreeState& tree, const FactoryPreset& preset)
{
    using G = GlobalParameter;
    const auto set = [&tree] (G parameter, float value)
    { setPlainValue (tree, parameterId (parameter), value); };

    set (G::shadow, preset.shadow);
    set (G::tightness, preset.tightness);
    set (G::pitchLock, preset.pitchLock);
    set (G::snap, preset.snap);
    set (G::tone, preset.tone);
    set (G::distance, preset.distance);
    set (G::width, preset.width);
    set (G::trigger, (float) preset.trigger);
    set (G::character, (float) preset.character);
    set (G::layerMode, 1.0f);
    set (G::satOn, 0.0f);
    set (G::limitOn, 0.0f);
    set (G::compOn, 0.0f);
    set (G::clipOn, 0.0f);
    set (G::mix, 100.0f);
    set (G::output, preset.output);
    set (G::gainMatch, 1.0f);
    set (G::delta, 0.0f);
    set (G::threshold, -44.0f);
    set (G::ghostGate, preset.ghostGate);
}

/** Sets one layer's parameters as the preset plays it; a negative sound switches the layer off. */
void setFactoryLayer (juce::AudioProcessorValueTreeState& tree, int layer, const FactoryPreset& preset,
                      int32_t sound, float level, int32_t transpose)
{
    using L = LayerParameter;
    const auto setLayer = [&] (L parameter, float value)
    { setPlainValue (tree, parameterId (layer, parameter), value); };

    setLayer (L::on, switchValue (sound >= 0));
    setLayer (L::solo, 0.0f);

    // A layer switched off keeps its previous sound.
    if (sound >= 0)
        setLayer (L::tex, (float) sound);

    setLayer (L::level, level);
    setLayer (L::adsr, switchValue (preset.adsr));
    setLayer (L::attack, preset.attack);
    setLayer (L::decay, preset.decay);
    setLayer (L::sustain, preset.sustain);
    setLayer (L::release, preset.release);
    setLayer (L::oct, 0.0f);
    setLayer (L::transpose, (float) transpose);
    setLayer (L::fine, 0.0f);
    setLayer (L::low, 0.0f);
    setLayer (L::mid, 0.0f);
    setLayer (L::high, 0.0f);
    setLayer (L::tightness, preset.tightness);
    setLayer (L::pitchLock, preset.pitchLock);
    setLayer (L::snap, preset.snap);
    setLayer (L::tone, preset.tone);
    setLayer (L::distance, preset.distance);
    setLayer (L::width, preset.width);
    setLayer (L::character, (float) preset.character);
    // The layer plays its built-in sound; a loaded user one-shot stays loaded.
    setLayer (L::user, 0.0f);
    setLayer (L::track, switchValue (sound >= 0 && soundTable[(size_t) sound].synth));
}
} // namespace

void VelunderProcessor::loadFactoryPreset (int index)
{
    if (index < 0 || index >= numFactoryPresets)
        return;

    const auto& preset = factoryPresets[(size_t) index];
    currentProgram = index;
    setFactoryGlobals (apvts, preset);

    const std::array<int32_t, numLayers> sounds { preset.layer1Sound, preset.layer2Sound, preset.layer3Sound };
    // Layers 1 and 2 have fixed levels; only layer 3's level is part of a preset.
    const std::array<float, numLayers> levels { 72.0f, 35.0f, preset.layer3Level };
    const std::array<int32_t, numLayers> transposes { 0, 0, 12 * preset.layer3Octave };

    for (int layer = 0; layer < numLayers; ++layer)
        setFactoryLayer (apvts, layer, preset, sounds[(size_t) layer], levels[(size_t) layer], transposes[(size_t) layer]);

    settleParametersOnTreeValues (apvts);

    apvts.state.setProperty (StateKeys::presetProperty, index, nullptr);
    apvts.state.setProperty (StateKeys::schemaProperty, StateKeys::currentSchema, nullptr);
    apvts.state.removeProperty (StateKeys::userPresetNameProperty, nullptr);
}
