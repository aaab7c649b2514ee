/*
 * Checks the messages and on-disk effects of status actions: adding and removing the current
 * preset from favourites, reporting a favourites file that cannot be written, the star's theme
 * colours, and the tooltips setting read from the settings file. Every test stops the window's
 * refresh timer, so each message's countdown reads exactly as the action set it.
 */
#include "EditorFixture.h"

#include "FactoryPresets.h"

class StatusActionsTest : public EditorFixture
{
protected:
    juce::File userFolder() const
    {
        // The per-user application data directory, under a vendor folder and a product folder,
        // where the favourites and settings files live.
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Orvane Audio").getChildFile ("Velunder");
    }

    /** Leaves a file where the user folder belongs, so nothing can be written into it. */
    void blockUserFolder() const
    {
        // Any leftover folder is removed first; a plain file then takes its path, so creating the
        // folder fails.
        userFolder().deleteRecursively();
        ASSERT_TRUE (userFolder().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (userFolder().replaceWithText ("not a folder"));
    }

    const StatusMessage& status()     { return editor->getContext().status; }

    /** The window with its refresh timer stopped: these tests tick it by hand, so a message's
        lifetime reads as the action set it, however long the click's delivery takes. */
    void openWindowTickedByHand()     { openEditor().stopTimer(); }
};

TEST_F (StatusActionsTest, TheStarAddsAndRemovesTheCurrentPreset)
{
    openWindowTickedByHand();
    // The name comes from the factory table entry at the current program; the favourites file
    // stores it trimmed, after a factory: prefix.
    const juce::String name (factoryPresets[(size_t) processor.getCurrentProgram()].name);

    click (button ("favourite"));
    EXPECT_EQ (status().getText(), "Added to favourites: " + name);
    EXPECT_EQ (status().getCountdown(), 60);
    EXPECT_TRUE (userFolder().getChildFile ("favorites.txt").loadFileAsString().contains ("factory:" + name.trim()));

    // The star's state only follows the favourites list after a refresh.
    editor->refresh();
    EXPECT_TRUE (control<orvane::FavouriteStar> ("favourite").isFavourite);

    click (button ("favourite"));
    EXPECT_EQ (status().getText(), "Removed from favourites: " + name);
    editor->refresh();
    EXPECT_FALSE (control<orvane::FavouriteStar> ("favourite").isFavourite);
}

TEST_F (StatusActionsTest, AFavouriteThatCannotBeSavedSaysSo)
{
    blockUserFolder();
    openWindowTickedByHand();

    click (button ("favourite"));

    // A failed save reports with the same lifetime as success, and the star stays off.
    EXPECT_EQ (status().getText(), "Favourites could not be saved");
    EXPECT_EQ (status().getCountdown(), 60);
    editor->refresh();
    EXPECT_FALSE (control<orvane::FavouriteStar> ("favourite").isFavourite);
}

TEST_F (StatusActionsTest, TheStarTakesTheThemesColours)
{
    openWindowTickedByHand();
    editor->applyTheme (1);
    editor->refresh();

    const auto& star = control<orvane::FavouriteStar> ("favourite");
    EXPECT_EQ (star.onColour, juce::Colour (0xffe87a24));
    EXPECT_EQ (star.offColour, juce::Colour (0xff7f8594));
}

TEST_F (StatusActionsTest, TooltipsOffInTheSettingsFileOpenTheWindowWithTooltipsOff)
{
    ASSERT_TRUE (userFolder().createDirectory().wasOk());
    // A settings file that only turns tooltips off is enough for the window to open with its
    // tooltip button off.
    ASSERT_TRUE (userFolder().getChildFile ("settings.xml").replaceWithText ("<VelunderSettings tooltips=\"0\"/>"));
    openWindowTickedByHand();
    EXPECT_FALSE (button ("tooltips").getToggleState());
    closeEditor();

    // With the file gone, the next window opens with tooltips on.
    userFolder().getChildFile ("settings.xml").deleteFile();
    openWindowTickedByHand();
    EXPECT_TRUE (button ("tooltips").getToggleState());
}
