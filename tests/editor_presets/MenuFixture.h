/*
 * Shared helpers for the preset-menu tests. MenuRow holds one line of a built juce::PopupMenu as
 * plain fields, so whole menus compare with EXPECT_EQ and print readably through PrintTo. The
 * item, subMenuRow, placeholderRow and separatorRow factories spell out expected rows. MenuFixture
 * extends WindowFixture with a favourites file under the temporary home and with user presets
 * written from the processor's current state. It builds the menu through buildPresetMenu, and
 * rowsOf and subMenuOf read the result back one level at a time.
 */
#pragma once

#include "FactoryPresets.h"
#include "PresetMenu.h"
#include "WindowFixture.h"

#include <ostream>
#include <vector>

/** One line of a built menu as the user sees it. */
struct MenuRow
{
    int id = 0;
    juce::String text;
    bool enabled = false, ticked = false, star = false, separator = false, subMenu = false;

    /* All seven fields take part, so a row that differs only in its tick or star fails the
       comparison. */
    bool operator== (const MenuRow& other) const
    {
        return id == other.id && text == other.text && enabled == other.enabled && ticked == other.ticked
            && star == other.star && separator == other.separator && subMenu == other.subMenu;
    }
};

/* gtest finds this through argument lookup to print a failing row. A separator prints as a bare
   dash line whatever its other fields hold, and an enabled, unticked, starless row prints just its
   id and quoted text. */
inline void PrintTo (const MenuRow& row, std::ostream* os)
{
    if (row.separator)
    {
        *os << "----";
        return;
    }

    *os << row.id << " \"" << row.text << "\"" << (row.enabled ? "" : " disabled") << (row.ticked ? " ticked" : "")
        << (row.star ? " star" : "") << (row.subMenu ? " >" : "");
}

inline MenuRow item (int id, const juce::String& text, bool ticked = false, bool star = false)
{
    return { id, text, true, ticked, star, false, false };
}

inline MenuRow subMenuRow (const juce::String& text, bool ticked = false, bool star = false)
{
    return { 0, text, true, ticked, star, false, true };
}

/* Placeholders carry id -1 and are disabled, matching the hint rows that empty submenus show. */
inline MenuRow placeholderRow (const juce::String& text) { return { -1, text, false, false, false, false, false }; }

/* rowsOf reads separators with isEnabled true, so the expected row is enabled too. */
inline MenuRow separatorRow() { return { 0, {}, true, false, false, true, false }; }

/** The window's stand-in with a favourites file and user presets in the private home. */
class MenuFixture : public WindowFixture
{
protected:
    /* Reads only the items at this menu level. A submenu shows as one row with subMenu set, and
       its items need subMenuOf followed by another rowsOf. A row counts as starred whenever its
       item carries any image. */
    static std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuRow> rows;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& i = it.getItem();
            rows.push_back ({ i.itemID, i.text, i.isEnabled, i.isTicked, i.image != nullptr, i.isSeparator, i.subMenu != nullptr });
        }

        return rows;
    }

    /** The submenu of the top-level item with this text. */
    static const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
    {
        /* Returns the first item whose text matches exactly, so the count in text such as
           "FAVOURITES (4)" has to be included. Callers that dereference the result must first be
           sure the item exists. */
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().subMenu.get();

        return nullptr;
    }

    void writeFavourites (const juce::String& text)
    {
        /* The parent folder is created first so the write can succeed when it is absent. */
        favouritesFile.getParentDirectory().createDirectory();
        favouritesFile.replaceWithText (text);
    }

    juce::File userPreset (const juce::String& fileName)
    {
        /* Saves whatever parameter values the processor holds at this moment. Tests therefore set
           a value before calling and change it afterwards to see a later load restore it. */
        const auto file = presetsFolder().getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (processor.savePresetFile (file));
        return file;
    }

    PresetMenu build (int currentProgram, std::optional<juce::String> userPresetName = {})
    {
        return buildPresetMenu (favourites, { presetsFolder(), currentProgram, std::move (userPresetName),
                                              juce::Colour (0xffff0000), nullptr });
    }

    /* No bounds check is made, so index must lie within factoryPresets. */
    static juce::String factoryName (int index) { return factoryPresets[(size_t) index].name; }

    /* Declared before favourites because members are initialised in declaration order, and the
       store is built from this path. */
    juce::File favouritesFile = home.folder().getChildFile ("favourites/favorites.txt");
    FavouritesStore favourites { favouritesFile };
};
