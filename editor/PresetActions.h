#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorContext;
class FavouritesStore;

/** The window's preset and file actions: the preset menu, the preset arrows, the preset file
    dialogs and the one-shot import, and the name of the current preset.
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

    /** The loaded user preset's name, or else the factory preset last applied. */
    PresetName currentPresetName() const;
    /** The favourites key of the current preset. */
    juce::String currentFavouriteKey() const;

    void showPresetMenu();
    /** Applies the previous (-1) or next (+1) factory preset, or favourite factory preset, as one undo step. */
    void stepPreset (int direction);
    void savePreset();
    void loadPreset();
    /** Asks for an audio file to import as the one-shot of `layer`. */
    void importOneShot (int layer);

private:
    int currentFactoryIndex() const;

    EditorContext& context;
    FavouritesStore& favourites;
    juce::Component& window;
};
