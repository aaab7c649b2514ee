#include "VelunderProcessor.h"

#include "FactoryPresets.h"
#include "SettleParameters.h"
#include "SoundTable.h"

namespace
{
/** Sets a parameter from a value in its own units, telling the host, without a change gesture. */
void setPlainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    if (auto* parameter = tree.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

void VelunderProcessor::loadFactoryPreset (int index)
{
    if (index < 0 || index >= numFactoryPresets)
        return;

    const auto& preset = factoryPresets[(size_t) index];
    currentProgram = index;

    const auto set = [this] (const juce::String& id, float value) { setPlainValue (apvts, id, value); };

    set ("shadow", preset.shadow);
    set ("tightness", preset.tightness);
    set ("pitchLock", preset.pitchLock);
    set ("snap", preset.snap);
    set ("tone", preset.tone);
    set ("distance", preset.distance);
    set ("width", preset.width);
    set ("trigger", (float) preset.trigger);
    set ("character", (float) preset.character);
    set ("layerMode", 1.0f);
    set ("satOn", 0.0f);
    set ("limitOn", 0.0f);
    set ("compOn", 0.0f);
    set ("clipOn", 0.0f);
    set ("mix", 100.0f);
    set ("output", preset.output);
    set ("gainMatch", 1.0f);
    set ("delta", 0.0f);
    set ("threshold", -44.0f);
    set ("ghostGate", preset.ghostGate);

    const std::array<int32_t, 3> sounds { preset.layer1Sound, preset.layer2Sound, preset.layer3Sound };
    // Layers 1 and 2 have fixed levels; only layer 3's level is part of a preset.
    const std::array<float, 3> levels { 72.0f, 35.0f, preset.layer3Level };
    const std::array<int32_t, 3> transposes { 0, 0, 12 * preset.layer3Octave };

    for (size_t layer = 0; layer < 3; ++layer)
    {
        const auto prefix = "l" + juce::String ((int) layer + 1);
        const auto setLayer = [&] (const char* suffix, float value) { set (prefix + suffix, value); };
        const auto sound = sounds[layer];

        setLayer ("on", sound >= 0 ? 1.0f : 0.0f);
        setLayer ("solo", 0.0f);

        // A layer switched off keeps its previous sound.
        if (sound >= 0)
            setLayer ("tex", (float) sound);

        setLayer ("level", levels[layer]);
        setLayer ("adsr", preset.adsr ? 1.0f : 0.0f);
        setLayer ("attack", preset.attack);
        setLayer ("decay", preset.decay);
        setLayer ("sustain", preset.sustain);
        setLayer ("release", preset.release);
        setLayer ("oct", 0.0f);
        setLayer ("transpose", (float) transposes[layer]);
        setLayer ("fine", 0.0f);
        setLayer ("low", 0.0f);
        setLayer ("mid", 0.0f);
        setLayer ("high", 0.0f);
        setLayer ("tightness", preset.tightness);
        setLayer ("pitchLock", preset.pitchLock);
        setLayer ("snap", preset.snap);
        setLayer ("tone", preset.tone);
        setLayer ("distance", preset.distance);
        setLayer ("width", preset.width);
        setLayer ("character", (float) preset.character);
        // The layer plays its built-in sound; a loaded user one-shot stays loaded.
        setLayer ("user", 0.0f);
        setLayer ("track", sound >= 0 && soundTable[(size_t) sound].synth ? 1.0f : 0.0f);
    }

    settleParametersOnTreeValues (apvts);

    apvts.state.setProperty ("preset", index, nullptr);
    apvts.state.setProperty ("schema", 3, nullptr);
    apvts.state.removeProperty ("userPresetName", nullptr);
}
