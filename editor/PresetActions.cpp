#include "PresetActions.h"
#include "EditorContext.h"
#include "FactoryPresets.h"
#include "FavouritesStore.h"
#include "StateKeys.h"

PresetActions::PresetActions (EditorContext& editorContext, FavouritesStore& favouritesStore, juce::Component& editorWindow)
    : context (editorContext), favourites (favouritesStore), window (editorWindow)
{
}

int PresetActions::currentFactoryIndex() const
{
    return juce::jlimit (0, numFactoryPresets - 1, context.face.getAudioProcessor().getCurrentProgram());
}

PresetActions::PresetName PresetActions::currentPresetName() const
{
    const auto& state = context.tree().state;

    if (state.hasProperty (StateKeys::userPresetNameProperty))
        return { state.getProperty (StateKeys::userPresetNameProperty).toString(), true };

    return { factoryPresets[(size_t) currentFactoryIndex()].name, false };
}

juce::String PresetActions::currentFavouriteKey() const
{
    const auto preset = currentPresetName();
    return preset.isUserPreset ? FavouritesStore::userKey (preset.name)
                               : FavouritesStore::factoryKey (currentFactoryIndex());
}

void PresetActions::showPresetMenu()
{
    // The preset menu is not offered yet: the arrows step through the factory presets.
}

void PresetActions::stepPreset (int direction)
{
    context.beginUndoStep();
    const int current = context.face.getAudioProcessor().getCurrentProgram();
    context.face.loadFactoryPreset (favourites.stepFavourite (current, numFactoryPresets, direction));

    if (onPresetChanged)
        onPresetChanged();
}

void PresetActions::savePreset()
{
    // The preset file dialogs are not offered yet.
    juce::ignoreUnused (window);
}

void PresetActions::loadPreset()
{
}

void PresetActions::importOneShot (int layer)
{
    // The one-shot file dialog is not offered yet.
    juce::ignoreUnused (layer);
}
