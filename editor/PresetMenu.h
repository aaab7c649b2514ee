#pragma once

#include "PresetContext.h"
#include "FavouritesStore.h"
#include "FolderOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Item ids of the preset menu; 0 is a dismissed menu. */
namespace presetMenuIds
{
/** Factory preset i has the id i + 1. */
inline constexpr int firstFactoryPreset = 1;
inline constexpr int savePreset = 9001;
inline constexpr int loadPreset = 9002;
inline constexpr int openPresetsFolder = 9003;
inline constexpr int onlyFavourites = 9999;
/** User preset file i of the menu's file list has the id i + 10001. */
inline constexpr int firstUserPreset = 10001;
/** The disabled hint lines. */
inline constexpr int placeholder = -1;
} // namespace presetMenuIds

/** What the preset menu marks as current, and how it is drawn. */
struct PresetMenuInputs
{
    juce::File presetsFolder;
    /** The factory preset last applied. */
    int currentProgram = 0;
    /** The loaded user preset's name; none while a factory preset is current. */
    std::optional<juce::String> userPresetName;
    /** The colour of the menu's stars. */
    juce::Colour accent;
    /** The window's look; the menu is drawn with it. */
    juce::LookAndFeel* look = nullptr;
};

/** A built preset menu and the user preset files its items name. */
struct PresetMenu
{
    juce::PopupMenu menu;
    /** The FAVOURITES submenu's files, then the MY PRESETS submenu's; a favourite is listed twice. */
    juce::Array<juce::File> files;
};

/** Builds the menu: FAVOURITES, the only-favourites switch, a submenu per factory category,
    MY PRESETS and the three file commands.
*/
PresetMenu buildPresetMenu (FavouritesStore& favourites, const PresetMenuInputs& inputs);

/** The user preset files in a folder, by name regardless of letter case. */
juce::Array<juce::File> listUserPresets (const juce::File& folder);

/** What the window does for a chosen menu item. */
struct PresetMenuAction
{
    enum class Kind { none, toggleOnlyFavourites, savePreset, loadPreset, openPresetsFolder, factoryPreset, userPreset };

    PresetMenuAction (Kind actionKind = Kind::none, int presetIndex = -1, juce::File presetFile = {})
        : kind (actionKind), factoryIndex (presetIndex), file (std::move (presetFile))
    {
    }

    Kind kind = Kind::none;
    /** For factoryPreset. */
    int factoryIndex = -1;
    /** For userPreset. */
    juce::File file;
};

/** The action of a chosen item id; none for a dismissed menu and for ids the menu never makes. */
PresetMenuAction decodePresetMenuResult (int itemId, const juce::Array<juce::File>& files);

/** Shows the menu below `target` and, once an item is chosen, calls `onChosen` with its action,
    unless `window` is gone by then.
*/
void showPresetMenu (PresetMenu menu, juce::Component& target, juce::Component::SafePointer<juce::Component> window,
                     std::function<void (const PresetMenuAction&)> onChosen);

/** The window's own save and load commands, which the menu's file commands run. */
struct PresetFileCommands
{
    std::function<void()> save, load;
};

/** Carries out a menu action in the window of `context`; nothing once that window is gone.
    `folderOpener` shows the presets folder in the file browser.
*/
void performPresetMenuAction (const PresetMenuAction& action, const PresetContext& context, FavouritesStore& favourites,
                              FolderOpener& folderOpener, const PresetFileCommands& fileCommands);

/** The preset arrows: applies the factory preset `direction` (-1 or +1) steps from the one last
    applied, through the favourites only when the store says so, as one undo step, then binds the
    layer controls again.
*/
void stepPreset (const PresetContext& context, FavouritesStore& favourites, int direction);
