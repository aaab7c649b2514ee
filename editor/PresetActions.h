#pragma once

#include "OneShotImport.h"
#include "PresetContext.h"
#include "PresetDialogs.h"
#include "PresetMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class EditorContext;
class FavouritesStore;

/** The window's preset and file actions: the preset menu, the preset arrows, the preset file
    dialogs and the one-shot import, and the name of the current preset. It holds the window's one
    file chooser and the process that opens the presets folder.
*/
class PresetActions
{
public:
    struct PresetName
    {
        juce::String name;
        bool isUserPreset = false;
    };

    /** `window` is the editor the dialogs and menus belong to. */
    PresetActions (EditorContext& context, FavouritesStore& favourites, juce::Component& window);

    /** Called after a preset replaced the parameters, so the layer controls follow. */
    std::function<void()> onPresetChanged;
    /** The menu's "Save preset..." and "Load preset from file..." run these: the window's save and load buttons. */
    std::function<void()> onSaveChosen, onLoadChosen;

    /** How the file dialogs open. Each result handler gets the context it was opened with, so
        tests put stand-ins here that keep it and hand the handlers a file.
    */
    struct DialogOpeners
    {
        std::function<void (const PresetContext&, const juce::String& currentPresetName)> save = openSavePresetDialog;
        std::function<void (const PresetContext&)> load = openLoadPresetDialog;
        std::function<void (const PresetContext&, int layer)> importOneShot = openImportOneShotDialog;
    };

    DialogOpeners openDialog;

    /** The loaded user preset's name, or else the factory preset last applied. */
    PresetName currentPresetName() const;
    /** The favourites key of the current preset. */
    juce::String currentFavouriteKey() const;

    /** The preset menu as it would open now. */
    PresetMenu buildMenu();
    /** Opens the preset menu below `nameButton`. */
    void showPresetMenu (juce::Component& nameButton);
    /** Applies the previous (-1) or next (+1) factory preset, or favourite factory preset, as one undo step. */
    void stepPreset (int direction);
    void savePreset();
    void loadPreset();
    /** Asks for an audio file to import as the one-shot of `layer`. */
    void importOneShot (int layer);

    /** What the dialogs and menu commands need of the window; their results reach it only while it exists. */
    PresetContext presetContext();

private:
    int currentFactoryIndex() const;

    EditorContext& context;
    FavouritesStore& favourites;
    juce::Component& window;
    std::unique_ptr<juce::FileChooser> fileChooser;
    FolderOpener folderOpener;
};
