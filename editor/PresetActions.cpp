/*
 * Connects the preset controls to the rest of the editor. It works out the current preset's name
 * and favourite key from the state tree or the factory program, and builds the preset menu. Each
 * action bundles the status, undo and change callbacks into a PresetContext and hands it to the
 * free preset functions or the open dialog. Each context is given this object's fileChooser.
 */
#include "PresetActions.h"
#include "EditorContext.h"
#include "FactoryPresets.h"
#include "FavouritesStore.h"
#include "StateKeys.h"
#include "VlLook.h"

#include <optional>

PresetActions::PresetActions (EditorContext& editorContext, FavouritesStore& favouritesStore, juce::Component& editorWindow)
    : context (editorContext), favourites (favouritesStore), window (editorWindow)
{
}

int PresetActions::currentFactoryIndex() const
{
    // Clamping keeps an out-of-range program pointing at a real factory preset; for example, -1
    // gives preset 0.
    return juce::jlimit (0, numFactoryPresets - 1, context.face.getAudioProcessor().getCurrentProgram());
}

PresetActions::PresetName PresetActions::currentPresetName() const
{
    const auto& state = context.tree().state;

    // A stored user preset name takes priority over the factory program.
    if (state.hasProperty (StateKeys::userPresetNameProperty))
        return { state.getProperty (StateKeys::userPresetNameProperty).toString(), true };

    return { factoryPresets[(size_t) currentFactoryIndex()].name, false };
}

juce::String PresetActions::currentFavouriteKey() const
{
    const auto preset = currentPresetName();
    // User and factory presets use separate favourite keys, so a user preset with a factory
    // preset's name does not share its favourite.
    return preset.isUserPreset ? FavouritesStore::userKey (preset.name)
                               : FavouritesStore::factoryKey (currentFactoryIndex());
}

PresetContext PresetActions::presetContext()
{
    // The callbacks capture `this` and are valid only while this object lives.
    return { context.face,
             &window,
             [this] (const juce::String& message, int lifetime) { context.status.show (message, lifetime); },
             [this] (const std::function<void()>& change) { context.asUndoStep (change); },
             [this] { if (onPresetChanged) onPresetChanged(); },
             fileChooser };
}

PresetMenu PresetActions::buildMenu()
{
    const auto preset = currentPresetName();

    // The user preset name is passed only for user presets; for factory presets the current
    // program identifies the entry.
    return buildPresetMenu (favourites, { context.face.presetsFolder(),
                                          context.face.getAudioProcessor().getCurrentProgram(),
                                          preset.isUserPreset ? std::optional<juce::String> (preset.name) : std::nullopt,
                                          context.look.getAccentColour(),
                                          &context.look });
}

void PresetActions::showPresetMenu (juce::Component& nameButton)
{
    // The result arrives only while the window exists, and with it this object.
    ::showPresetMenu (buildMenu(), nameButton, &window, [this] (const PresetMenuAction& action)
    {
        // The context is built when the result arrives, so it reflects the state at that moment
        // rather than when the menu opened.
        performPresetMenuAction (action, presetContext(), favourites, folderOpener, { onSaveChosen, onLoadChosen });
    });
}

void PresetActions::stepPreset (int direction)
{
    ::stepPreset (presetContext(), favourites, direction);
}

void PresetActions::savePreset()
{
    // The save dialog is given the current preset's name, user or factory.
    openDialog.save (presetContext(), currentPresetName().name);
}

void PresetActions::loadPreset()
{
    openDialog.load (presetContext());
}

void PresetActions::importOneShot (int layer)
{
    // The layer is passed on unchanged.
    openDialog.importOneShot (presetContext(), layer);
}
