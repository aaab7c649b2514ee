/*
 * Checks the menu that buildPresetMenu produces and how showPresetMenu presents it. With nothing
 * saved, the top level holds a starred FAVOURITES submenu with its count, the favourites-only
 * switch, one submenu per factory category in a fixed order, then MY PRESETS and the three file
 * commands; empty submenus hold a disabled hint. Further tests check that every factory preset
 * appears once, with the current one and its category ticked. Favourites and user presets are
 * listed, starred and ticked from the favourites file and the loaded preset name. On screen, the
 * menu must use the given look and pass a chosen item's action to the window only while it is
 * still open.
 */
#include "OnScreen.h"
#include "MenuFixture.h"

namespace
{
// The expected top-level order of the category submenus. The layout test builds its expectation
// from this list, and only "Init" is ticked when program 0 is current.
const char* const categoryNames[] { "Init", "Synth & Melodic Leads", "808 & Sub Bass", "Plucks & Keys",
                                    "Drums & Percussion", "Experimental & Foley FX", "Impacts & Clicks",
                                    "Synth & Perc Layers", "Clicks", "Kick, 808 & MIDI" };

using PresetMenuLayout = MenuFixture;

// Adds WindowManagerAtoms to the menu fixture for tests that put real menu windows on the desktop.
// Bases are constructed in declaration order, so it is set up before MenuFixture.
class PresetMenuOnScreen : private WindowManagerAtoms,
                           public MenuFixture
{
};
} // namespace

TEST_F (PresetMenuLayout, WithoutFavouritesOrPresetsShowsTheHintsAndEveryCategory)
{
    const auto built = build (0);

    // With program 0 current, the FAVOURITES row is starred but unticked, and MY PRESETS is
    // neither.
    std::vector<MenuRow> expected { subMenuRow ("FAVOURITES (0)", false, true),
                                    item (9999, "Arrows browse favourites only"),
                                    separatorRow() };

    for (const auto* category : categoryNames)
        expected.push_back (subMenuRow (category, juce::String (category) == "Init"));

    for (const auto& row : { separatorRow(), subMenuRow ("MY PRESETS (0)"), item (9001, "Save preset..."),
                             item (9002, "Load preset from file..."), item (9003, "Open my presets folder") })
        expected.push_back (row);

    EXPECT_EQ (rowsOf (built.menu), expected);
    EXPECT_EQ (rowsOf (*subMenuOf (built.menu, "FAVOURITES (0)")),
               (std::vector<MenuRow> { placeholderRow ("Click the star next to a preset name to add it") }));
    EXPECT_EQ (rowsOf (*subMenuOf (built.menu, "MY PRESETS (0)")),
               (std::vector<MenuRow> { placeholderRow ("(none yet - SAVE in the top bar makes one)") }));
    // No user files exist, so the id-to-file list is empty.
    EXPECT_TRUE (built.files.isEmpty());
}

TEST_F (PresetMenuLayout, ListsEveryFactoryPresetOnceUnderItsCategoryAndTicksTheCurrentOne)
{
    // Program 40 shows that the tick follows currentProgram rather than landing on the first
    // preset.
    const auto built = build (40);
    std::vector<MenuRow> listed;

    for (const auto* category : categoryNames)
    {
        const auto* subMenu = subMenuOf (built.menu, category);
        ASSERT_NE (subMenu, nullptr) << category;

        for (const auto& row : rowsOf (*subMenu))
            listed.push_back (row);
    }

    std::vector<MenuRow> expected;

    // Joining the category submenus in categoryNames order must give every factory preset in index
    // order with id index plus one. The categories therefore hold contiguous runs of presets in
    // this same order.
    for (int i = 0; i < numFactoryPresets; ++i)
        expected.push_back (item (i + 1, factoryName (i), i == 40));

    EXPECT_EQ (listed, expected);

    for (const auto& row : rowsOf (built.menu))
    {
        // Apart from FAVOURITES, each top-level submenu row is ticked exactly when its text is the
        // category of preset 40, so MY PRESETS stays unticked.
        if (row.subMenu && row.text != "FAVOURITES (0)")
        {
            EXPECT_EQ (row.ticked, row.text == factoryPresets[40].category) << row.text;
        }
    }
}

TEST_F (PresetMenuLayout, ListsFavouritesWithStarsAndUserPresetsByNameInAnyLetterCase)
{
    // Mixed letter cases, a non-preset file and a folder named like a preset test which entries
    // count. The expected lists hold only the four real preset files.
    userPreset ("beta.vlpreset");
    userPreset ("Alpha.vlpreset");
    userPreset ("gamma.VLPRESET");
    userPreset ("Alpha 2.vlpreset");
    presetsFolder().getChildFile ("notes.txt").replaceWithText ("not a preset");
    presetsFolder().getChildFile ("folder.vlpreset").createDirectory();
    // Five favourites in a deliberate order, one naming a user preset that does not exist. The
    // expected count is 4, so that entry is dropped.
    writeFavourites ("user:gamma\nfactory:" + factoryName (10) + "\nuser:Deleted\nuser:beta\nfactory:" + factoryName (3) + "\n");

    // Program 3 is current while the user preset gamma is loaded at the same time.
    const auto built = build (3, juce::String ("gamma"));

    const auto top = rowsOf (built.menu);
    EXPECT_EQ (top.front(), subMenuRow ("FAVOURITES (4)", true, true));
    EXPECT_EQ (top.back(), item (9003, "Open my presets folder"));
    // MY PRESETS is followed by the three file commands, so it sits fourth from last.
    EXPECT_EQ (top[top.size() - 4], subMenuRow ("MY PRESETS (4)", true));

    // Favourites are listed factory presets first, then user presets, each sorted rather than in
    // file order (3 before 10, beta before gamma). User entries add "  (user)" and take ids from
    // 10001. Only the loaded user preset is ticked, not factory preset 3.
    EXPECT_EQ (rowsOf (*subMenuOf (built.menu, "FAVOURITES (4)")),
               (std::vector<MenuRow> { item (4, factoryName (3), false, true),
                                       item (11, factoryName (10), false, true),
                                       item (10001, "beta  (user)", false, true),
                                       item (10002, "gamma  (user)", true, true) }));
    // User presets appear without their extension and continue the ids after the favourites, from
    // 10003; favourites carry a star and the loaded one a tick.
    EXPECT_EQ (rowsOf (*subMenuOf (built.menu, "MY PRESETS (4)")),
               (std::vector<MenuRow> { item (10003, "Alpha"),
                                       item (10004, "Alpha 2"),
                                       item (10005, "beta", false, true),
                                       item (10006, "gamma", true, true) }));

    const auto folder = presetsFolder();
    // Entry n belongs to id 10001 + n. The two favourite rows come first and the four MY PRESETS
    // rows follow, so beta and gamma each appear twice.
    EXPECT_EQ (built.files, (juce::Array<juce::File> { folder.getChildFile ("beta.vlpreset"), folder.getChildFile ("gamma.VLPRESET"),
                                                       folder.getChildFile ("Alpha.vlpreset"), folder.getChildFile ("Alpha 2.vlpreset"),
                                                       folder.getChildFile ("beta.vlpreset"), folder.getChildFile ("gamma.VLPRESET") }));

    // A loaded user preset ticks no factory item, though the factory preset last applied is a favourite.
    const auto* category = subMenuOf (built.menu, factoryPresets[3].category);
    ASSERT_NE (category, nullptr);

    for (const auto& row : rowsOf (*category))
    {
        EXPECT_FALSE (row.ticked) << row.text;
        // The star still marks the favourite factory item, id 4, inside its category.
        EXPECT_EQ (row.star, row.id == 4) << row.text;
    }
}

TEST_F (PresetMenuLayout, TicksTheOnlyFavouritesSwitchFromTheFile)
{
    // The line #onlyFavs=1 in the favourites file is enough to tick the switch.
    writeFavourites ("#onlyFavs=1\n");

    const auto top = rowsOf (build (0).menu);

    EXPECT_EQ (top[1], item (9999, "Arrows browse favourites only", true));
}

TEST_F (PresetMenuOnScreen, IsDrawnWithTheGivenLook)
{
    // A plain LookAndFeel_V4 passed in the build options must end up on the menu window.
    juce::LookAndFeel_V4 look;
    juce::Component target;
    target.setBounds (100, 100, 200, 30);
    // target itself sits on the desktop, so every other desktop component found afterwards is
    // treated as a menu window.
    target.addToDesktop (0);

    auto built = buildPresetMenu (favourites, { presetsFolder(), 0, {}, juce::Colours::red, &look });
    showPresetMenu (std::move (built), target, window.get(), [] (const PresetMenuAction&) {});

    std::vector<juce::Component*> menuWindows;

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &target)
            menuWindows.push_back (c);

    ASSERT_EQ (menuWindows.size(), 1u);
    EXPECT_EQ (&menuWindows.front()->getLookAndFeel(), &look);

    juce::PopupMenu::dismissAllActiveMenus();
    // After dismissing, the loop runs until only the target remains.
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (1); }));
}

TEST_F (PresetMenuOnScreen, PassesTheChosenItemsActionToTheWindow)
{
    juce::Component target;
    std::vector<PresetMenuAction::Kind> chosen;

    // The callback must receive the action decoded from the switch's id once the item is pressed
    // on screen.
    showPresetMenu (build (0), target, window.get(), [&] (const PresetMenuAction& a) { chosen.push_back (a.kind); });
    ASSERT_TRUE (pressMenuItem ("Arrows browse favourites only"));
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));

    EXPECT_EQ (chosen, (std::vector<PresetMenuAction::Kind> { PresetMenuAction::Kind::toggleOnlyFavourites }));
}

TEST_F (PresetMenuOnScreen, DoesNothingWhenTheWindowClosedBeforeTheChoiceArrives)
{
    juce::Component target;
    std::vector<PresetMenuAction::Kind> chosen;

    showPresetMenu (build (0), target, window.get(), [&] (const PresetMenuAction& a) { chosen.push_back (a.kind); });
    ASSERT_TRUE (pressMenuItem ("Save preset..."));
    // Closing the window after the press but before the choice is delivered must drop the action.
    closeWindow();
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));

    EXPECT_TRUE (chosen.empty());
}
