/*
 * Builds the preset popup menu from the factory presets, the favourites store and the user preset
 * files, then shows it and turns the chosen item id into an action. Each user item's id indexes
 * the `files` list built alongside the menu, and that list travels with the async callback so the
 * ids decode against the same list. The action is then carried out against a PresetContext, which
 * does nothing once the window is gone. Preset changes run as one undo step, followed by a rebind
 * of the layer controls. stepPreset is the arrows' shortcut to the same factory preset loading.
 */
#include "PresetMenu.h"

#include "FactoryPresets.h"
#include "FavouriteStar.h"
#include "PresetDialogs.h"

#include <algorithm>
#include <vector>

namespace
{
// Favourites messages stay 60 refresh ticks, shorter than the 90 ticks used for preset messages.
constexpr int favouritesMessageLifetime = 60;
}

juce::Array<juce::File> listUserPresets (const juce::File& folder)
{
    juce::Array<juce::File> presets;

    // By extension, not by a wildcard, which would be case-sensitive on Linux.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.hasFileExtension ("vlpreset"))
            presets.add (file);

    std::sort (presets.begin(), presets.end(), [] (const juce::File& a, const juce::File& b)
    {
        // Names that are equal ignoring case fall back to the exact file name, so the order does
        // not depend on the order of the listing. For example, "Bass.vlpreset" sorts before
        // "bass.vlpreset" because 'B' comes before 'b'.
        const auto order = a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension());
        return order != 0 ? order < 0 : a.getFileName() < b.getFileName();
    });

    return presets;
}

PresetMenu buildPresetMenu (FavouritesStore& favourites, const PresetMenuInputs& inputs)
{
    PresetMenu result;
    auto& menu = result.menu;
    const auto userPresets = listUserPresets (inputs.presetsFolder);

    const auto isCurrentFactory = [&] (int index)
    {
        // A factory preset is ticked only while no user preset is loaded, so a factory item and a
        // user item are never ticked at once.
        return ! inputs.userPresetName.has_value() && index == inputs.currentProgram;
    };

    const auto isCurrentUser = [&] (const juce::File& file)
    {
        return inputs.userPresetName.has_value() && *inputs.userPresetName == file.getFileNameWithoutExtension();
    };

    const auto starIf = [&] (bool favourite) -> std::unique_ptr<juce::Drawable>
    {
        // A null drawable gives the item no icon.
        if (favourite)
            return orvane::makeStarDrawable (inputs.accent, true);

        return {};
    };

    const auto addUserItem = [&] (juce::PopupMenu& subMenu, const juce::File& file, const juce::String& text, bool favourite)
    {
        // Ids follow the list position, so the third file added gets the id 10003. The return
        // value lets a submenu learn whether it holds the current preset.
        result.files.add (file);
        const auto ticked = isCurrentUser (file);
        subMenu.addItem (presetMenuIds::firstUserPreset + result.files.size() - 1, text, true, ticked, starIf (favourite));
        return ticked;
    };

    juce::PopupMenu favouritesMenu;
    int numFavourites = 0;
    bool favouriteTicked = false;

    // The FAVOURITES submenu lists favourite factory presets in index order, then favourite user
    // presets in sorted order.
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        if (favourites.contains (FavouritesStore::factoryKey (i)))
        {
            const auto ticked = isCurrentFactory (i);
            favouritesMenu.addItem (presetMenuIds::firstFactoryPreset + i, factoryPresets[(size_t) i].name, true, ticked, starIf (true));
            favouriteTicked = favouriteTicked || ticked;
            ++numFavourites;
        }
    }

    for (const auto& file : userPresets)
    {
        const auto name = file.getFileNameWithoutExtension();

        if (favourites.contains (FavouritesStore::userKey (name)))
        {
            // addUserItem stays on the left of `||` so that it runs for every favourite. Put on
            // the right, it would be skipped once a tick was found, and the item and its file
            // entry would be lost.
            favouriteTicked = addUserItem (favouritesMenu, file, name + "  (user)", true) || favouriteTicked;
            ++numFavourites;
        }
    }

    if (numFavourites == 0)
        favouritesMenu.addItem (presetMenuIds::placeholder, "Click the star next to a preset name to add it", false, false);

    // A submenu is ticked when one of its items is.
    menu.addSubMenu ("FAVOURITES (" + juce::String (numFavourites) + ")", favouritesMenu, true, starIf (true), favouriteTicked);
    menu.addItem (presetMenuIds::onlyFavourites, "Arrows browse favourites only", true, favourites.isOnlyFavourites());
    menu.addSeparator();

    juce::StringArray categories;
    std::vector<juce::PopupMenu> categoryMenus;
    std::vector<bool> categoryTicked;

    // Categories are made in the order they first appear among the factory presets, and each
    // preset goes into its category's submenu.
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& preset = factoryPresets[(size_t) i];
        auto category = categories.indexOf (preset.category);

        if (category < 0)
        {
            category = categories.size();
            categories.add (preset.category);
            categoryMenus.emplace_back();
            categoryTicked.push_back (false);
        }

        const auto ticked = isCurrentFactory (i);
        categoryMenus[(size_t) category].addItem (presetMenuIds::firstFactoryPreset + i, preset.name, true, ticked,
                                                  starIf (favourites.contains (FavouritesStore::factoryKey (i))));
        categoryTicked[(size_t) category] = categoryTicked[(size_t) category] || ticked;
    }

    for (int c = 0; c < categories.size(); ++c)
        menu.addSubMenu (categories[c], categoryMenus[(size_t) c], true, nullptr, categoryTicked[(size_t) c]);

    menu.addSeparator();

    juce::PopupMenu myPresetsMenu;
    bool myPresetTicked = false;

    for (const auto& file : userPresets)
    {
        const auto name = file.getFileNameWithoutExtension();
        // addUserItem is again on the left so every file is listed. A favourite file is therefore
        // added to `files` a second time under a new id, and both ids decode to the same file.
        myPresetTicked = addUserItem (myPresetsMenu, file, name, favourites.contains (FavouritesStore::userKey (name)))
                      || myPresetTicked;
    }

    if (userPresets.isEmpty())
        myPresetsMenu.addItem (presetMenuIds::placeholder, "(none yet - SAVE in the top bar makes one)", false, false);

    menu.addSubMenu ("MY PRESETS (" + juce::String (userPresets.size()) + ")", myPresetsMenu, true, nullptr, myPresetTicked);

    menu.addItem (presetMenuIds::savePreset, "Save preset...");
    menu.addItem (presetMenuIds::loadPreset, "Load preset from file...");
    menu.addItem (presetMenuIds::openPresetsFolder, "Open my presets folder");

    // Without it the menu's own window takes the framework's default look, not the window's.
    menu.setLookAndFeel (inputs.look);
    // The returned `files` must go along with the menu, since decodePresetMenuResult needs it to
    // turn user item ids back into files.
    return result;
}

PresetMenuAction decodePresetMenuResult (int itemId, const juce::Array<juce::File>& files)
{
    using Kind = PresetMenuAction::Kind;

    // The fixed command ids are checked first. The factory range that follows, 1 to
    // numFactoryPresets, has to stay below 9001 for these ids to remain separate.
    switch (itemId)
    {
        case presetMenuIds::onlyFavourites:     return { Kind::toggleOnlyFavourites };
        case presetMenuIds::savePreset:         return { Kind::savePreset };
        case presetMenuIds::loadPreset:         return { Kind::loadPreset };
        case presetMenuIds::openPresetsFolder:  return { Kind::openPresetsFolder };
        default: break;
    }

    // A dismissed menu gives 0, and the placeholder gives -1. Both fall outside the factory range
    // and the file range, so they end as none.
    const auto factoryIndex = itemId - presetMenuIds::firstFactoryPreset;

    if (factoryIndex >= 0 && factoryIndex < numFactoryPresets)
        return { Kind::factoryPreset, factoryIndex };

    const auto fileIndex = itemId - presetMenuIds::firstUserPreset;

    // With three files, the id 10002 gives fileIndex 1 and so the second file. Any id past the
    // list's end decodes to none.
    if (fileIndex >= 0 && fileIndex < files.size())
        return { Kind::userPreset, -1, files.getReference (fileIndex) };

    return {};
}

void showPresetMenu (PresetMenu menu, juce::Component& target, juce::Component::SafePointer<juce::Component> window,
                     std::function<void (const PresetMenuAction&)> onChosen)
{
    auto options = juce::PopupMenu::Options().withTargetComponent (&target);

    if (auto* w = window.getComponent())
        options = options.withDeletionCheck (*w);

    // The file list is moved into the callback, as the PresetMenu passed in goes away when this
    // function returns.
    menu.menu.showMenuAsync (options, [window, files = std::move (menu.files), onChosen = std::move (onChosen)] (int itemId)
    {
        if (window == nullptr)
            return;

        const auto action = decodePresetMenuResult (itemId, files);

        if (action.kind != PresetMenuAction::Kind::none)
            onChosen (action);
    });
}

void performPresetMenuAction (const PresetMenuAction& action, const PresetContext& context, FavouritesStore& favourites,
                              FolderOpener& folderOpener, const PresetFileCommands& fileCommands)
{
    if (! context.windowExists())
        return;

    auto& face = context.face;

    switch (action.kind)
    {
        case PresetMenuAction::Kind::none:
            break;

        case PresetMenuAction::Kind::toggleOnlyFavourites:
            // toggleOnlyFavourites returns false when the store could not save the change.
            if (! favourites.toggleOnlyFavourites())
                context.showStatus ("Favourites could not be saved", favouritesMessageLifetime);

            break;

        case PresetMenuAction::Kind::savePreset:
            // An unset command is skipped rather than called.
            if (fileCommands.save)
                fileCommands.save();
            break;

        case PresetMenuAction::Kind::loadPreset:
            if (fileCommands.load)
                fileCommands.load();
            break;

        case PresetMenuAction::Kind::openPresetsFolder:
            // The failure handler may run after the window has gone, so it copies the SafePointer
            // and the status function and checks both before reporting.
            folderOpener.open (face.presetsFolder(), [window = context.window, showStatus = context.showStatus]
            {
                if (window != nullptr && showStatus != nullptr)
                    showStatus ("The presets folder could not be opened", presetMessageLifetime);
            });
            break;

        case PresetMenuAction::Kind::factoryPreset:
            // The layer controls are rebound after the undo step, once the new state is in place.
            context.asUndoStep ([&] { face.loadFactoryPreset (action.factoryIndex); });
            context.rebindLayerControls();
            break;

        case PresetMenuAction::Kind::userPreset:
        {
            auto loaded = false;
            context.asUndoStep ([&] { loaded = loadUserPresetFile (face, action.file); });

            if (! loaded)
                context.showStatus ("Preset could not be loaded", presetMessageLifetime);

            context.rebindLayerControls();
            break;
        }
    }
}

void stepPreset (const PresetContext& context, FavouritesStore& favourites, int direction)
{
    auto& face = context.face;
    context.asUndoStep ([&]
    {
        // The program is read inside the undo step, and stepFavourite takes it from there, moving
        // over all factory presets or only the favourite ones.
        face.loadFactoryPreset (favourites.stepFavourite (face.getAudioProcessor().getCurrentProgram(), numFactoryPresets, direction));
    });
    context.rebindLayerControls();
}
