#include "EditorFixture.h"
#include "OnScreen.h"

#include <gtest/gtest.h>

namespace
{
/** The window on a display fit for its menus. */
class PresetMenuLifetime : private WindowManagerAtoms,
                           public EditorFixture
{
protected:
    /** Opens the preset menu from its button; true once the menu is on the screen. */
    bool openMenu()
    {
        click (button ("presetName"));
        return runMessagesUntil ([] { return visibleDesktopWindows() == 1; });
    }

    static int visibleDesktopWindows()
    {
        int visible = 0;

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            visible += juce::Desktop::getInstance().getComponent (i)->isVisible() ? 1 : 0;

        return visible;
    }

    juce::File favouritesFile() const
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Orvane Audio/Velunder/favorites.txt");
    }
};
} // namespace

TEST_F (PresetMenuLifetime, ClosingTheWindowTakesItsOpenMenuAlong)
{
    openEditor();
    ASSERT_TRUE (openMenu());

    // A debug build reports a look destroyed while a menu still draws with it.
    ::testing::internal::CaptureStderr();
    closeEditor();
    const auto log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ (visibleDesktopWindows(), 0);
    EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));
}

TEST_F (PresetMenuLifetime, OnlyFavouritesSwitchThatCannotBeSavedSaysSo)
{
    // A folder stands where the favourites file belongs.
    ASSERT_TRUE (favouritesFile().createDirectory().wasOk());
    openEditor();
    ASSERT_TRUE (openMenu());

    ASSERT_TRUE (pressMenuItem ("Arrows browse favourites only"));
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));

    EXPECT_TRUE (editor->getContext().status.isShowing());
    EXPECT_EQ (editor->getContext().status.getText(), "Favourites could not be saved");
    // Given 60 units; the refresh timer may have counted one down meanwhile.
    EXPECT_GE (editor->getContext().status.getCountdown(), 59);
    EXPECT_LE (editor->getContext().status.getCountdown(), 60);
}
