#include "FactoryPresets.h"
#include "ParameterLayout.h"
#include "SettleParameters.h"
#include "SoundTable.h"
#include "StateKeys.h"
#include "UntrustedXml.h"
#include "VelunderProcessor.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace
{
using namespace StateKeys;

/** The sounds below this index existed when the layers still shared their shaping. */
constexpr int soundsBeforeLayerShaping = 44;

/** Only the saved copy carries the A/B slots; a tree that is restored, selected or loaded holds none. */
void removeAbChildren (juce::ValueTree& state)
{
    if (! state.getChildWithName (abType).isValid())
        return;

    std::vector<juce::ValueTree> kept;

    for (const auto& child : state)
        if (! child.hasType (abType))
            kept.push_back (child);

    state.removeAllChildren (nullptr);

    for (auto& child : kept)
        state.appendChild (child, nullptr);
}

/** Saving appends the slots as the last child. A state that already carried a stale "AB" when
    it was saved holds more than one, and the last is the one written with it.
*/
juce::ValueTree lastAbChild (const juce::ValueTree& state)
{
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (abType))
            return state.getChild (i);

    return {};
}

int storedProgram (const juce::ValueTree& state, int absent)
{
    return juce::jlimit (0, numFactoryPresets - 1, (int) state.getProperty (presetProperty, absent));
}

/** The state of schema 1 and before kept the shaping and the character once for all layers. */
void copyGlobalShapingToLayers (juce::ValueTree& state)
{
    VelunderProcessor::setParamChild (state, parameterId (GlobalParameter::layerMode), 0.0f);

    auto copied = std::vector<LayerParameter> (shapingParameters.begin(), shapingParameters.end());
    copied.push_back (LayerParameter::character);

    for (int layer = 0; layer < numLayers; ++layer)
    {
        for (auto parameter : copied)
        {
            // The layer parameters that repeat a global one carry its identifier as their suffix.
            const auto global = state.getChildWithProperty (idProperty, definitionOf (parameter).id);

            if (global.isValid())
                VelunderProcessor::setParamChild (state, parameterId (layer, parameter), (float) global.getProperty (valueProperty));
        }
    }

    for (int layer = 0; layer < numLayers; ++layer)
    {
        const auto texChild = state.getChildWithProperty (idProperty, parameterId (layer, LayerParameter::tex));
        const auto sound = texChild.isValid() ? (int) texChild.getProperty (valueProperty) : 0;
        const auto synth = sound >= 0 && sound < soundsBeforeLayerShaping && soundTable[(size_t) sound].synth;
        VelunderProcessor::setParamChild (state, parameterId (layer, LayerParameter::track), synth ? 1.0f : 0.0f);
    }
}
} // namespace

void VelunderProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty (schemaProperty, currentSchema, nullptr);

    abSlots[(size_t) activeAbSlot] = state.createCopy();

    juce::ValueTree ab (abType);
    ab.setProperty (activeProperty, activeAbSlot, nullptr);

    for (const auto& slot : abSlots)
        ab.appendChild (slot.isValid() ? slot.createCopy() : juce::ValueTree (emptySlotType), nullptr);

    state.appendChild (ab, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VelunderProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = untrustedXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    const auto ab = lastAbChild (state);

    if (ab.isValid())
    {
        activeAbSlot = juce::jlimit (0, 1, (int) ab.getProperty (activeProperty, 0));

        for (int i = 0; i < 2 && i < ab.getNumChildren(); ++i)
        {
            const auto slot = ab.getChild (i);
            abSlots[(size_t) i] = slot.hasType (stateType) ? slot.createCopy() : juce::ValueTree();
        }
    }

    state = migrateState (state);

    for (auto& slot : abSlots)
        if (slot.isValid())
            slot = migrateState (slot);

    restoreUserSamples (state);
    currentProgram = storedProgram (state, currentProgram);
    apvts.replaceState (state);
    settleParametersOnTreeValues (apvts);
    editHistory.clear();
}

void VelunderProcessor::selectAbSlot (int slot)
{
    if (slot == activeAbSlot || ! juce::isPositiveAndBelow (slot, 2))
        return;

    abSlots[(size_t) activeAbSlot] = apvts.copyState();
    activeAbSlot = slot;

    // An empty slot takes over the live state as it is.
    if (! abSlots[(size_t) slot].isValid())
        return;

    const auto state = migrateState (abSlots[(size_t) slot].createCopy());
    restoreUserSamples (state);
    apvts.replaceState (state);
    settleParametersOnTreeValues (apvts);
    currentProgram = storedProgram (state, 0);
    editHistory.clear();
}

void VelunderProcessor::copyToOtherAbSlot()
{
    abSlots[(size_t) (1 - activeAbSlot)] = apvts.copyState();
}

juce::ValueTree VelunderProcessor::migrateState (juce::ValueTree state)
{
    removeAbChildren (state);

    if ((int) state.getProperty (schemaProperty, 0) < 2)
        copyGlobalShapingToLayers (state);

    // Before schema 3 the pitch mode defaulted to "Classic".
    if ((int) state.getProperty (schemaProperty, 0) < currentSchema
        && ! state.getChildWithProperty (idProperty, parameterId (GlobalParameter::pitchMode)).isValid())
        setParamChild (state, parameterId (GlobalParameter::pitchMode), 0.0f);

    // A stored value that is not finite would pass the range clamp: it counts as missing.
    std::unordered_set<juce::String> storedIds;

    for (auto child : state)
    {
        if (! child.hasProperty (idProperty))
            continue;

        const auto id = child.getProperty (idProperty).toString();
        storedIds.insert (id);

        if (child.hasProperty (valueProperty) && ! std::isfinite ((float) child.getProperty (valueProperty)))
            if (auto* param = apvts.getParameter (id))
                child.setProperty (valueProperty, (double) param->convertFrom0to1 (param->getDefaultValue()), nullptr);
    }

    for (auto* param : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
        {
            const auto id = ranged->getParameterID();

            if (storedIds.count (id) == 0)
                setParamChild (state, id, ranged->convertFrom0to1 (ranged->getDefaultValue()));
        }
    }

    state.setProperty (schemaProperty, currentSchema, nullptr);
    return state;
}

void VelunderProcessor::setParamChild (juce::ValueTree& state, const juce::String& id, float value)
{
    auto child = state.getChildWithProperty (idProperty, id);

    if (! child.isValid())
    {
        child = juce::ValueTree (paramType);
        child.setProperty (idProperty, id, nullptr);
        state.appendChild (child, nullptr);
    }

    child.setProperty (valueProperty, (double) value, nullptr);
}
