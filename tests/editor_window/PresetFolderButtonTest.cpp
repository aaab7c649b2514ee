/*
 * Checks the SETTINGS-page button that opens the presets folder in an external file browser. Each
 * case sets up a FakeOpener in a case home folder and uses a ScopedPath to decide whether the
 * opener can be found on the search path. It then checks the footer message and that every child
 * process the click started has been collected. The fixture takes the process snapshot when it is
 * built, before any click.
 */
#include "EditorFixture.h"
#include "FakeOpener.h"

namespace
{
/** The window on its SETTINGS page, with the child processes it found at the start. */
class PresetFolderButton : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Page 2 is the SETTINGS page, where the open-folder button lives.
        openEditor().setPage (2);
    }

    void clickOpenFolder() { click (button ("openPresetFolder")); }

    /** Runs the message loop until the footer shows a message, for at most about 2 s. */
    juce::String footerMessageAfterWaiting()
    {
        for (int i = 0; i < 200 && ! editor->getContext().status.isShowing(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return editor->getContext().status.isShowing() ? editor->getContext().status.getText() : juce::String();
    }

    // Initialised before SetUp runs, so the snapshot of child processes predates the window.
    std::set<pid_t> childrenBefore = childProcesses();
};
} // namespace

TEST_F (PresetFolderButton, SaysSoWhenNoFileBrowserCouldBeStarted)
{
    struct Case
    {
        const char* name;
        const char* afterwards;
        bool onPath;
        const char* message;
    };

    // Expects a message when no opener is on the path or the opener exits with a failure. A
    // successful opener must leave the footer empty.
    for (const auto& c : { Case { "no opener", "", false, "The presets folder could not be opened" },
                           Case { "failing opener", "exit 3", true, "The presets folder could not be opened" },
                           Case { "working opener", "exit 0", true, "" } })
    {
        const auto caseHome = home.folder().getChildFile (c.name);
        FakeOpener fake (caseHome, c.afterwards);
        const ScopedPath path (c.onPath ? ScopedPath::current() : caseHome.getChildFile ("empty").getFullPathName());
        // Opened again after the path change, so the window sees this case's path.
        openEditor().setPage (2);

        clickOpenFolder();

        EXPECT_TRUE (childrenCollectedSince (childrenBefore)) << c.name << "\n" << childrenStartedSince (childrenBefore);
        EXPECT_EQ (footerMessageAfterWaiting(), c.message) << c.name;
        // The folder must exist after each case, including those that showed a failure message.
        EXPECT_TRUE (VelunderProcessor::getPresetsFolder().isDirectory()) << c.name;
    }
}

// Two clicks, a close, a reopen and another click. Each opener keeps running past the close, and
// all of them must still be collected.
TEST_F (PresetFolderButton, CollectsTheOpenerOfEveryClickAlsoAfterTheWindowClosed)
{
    FakeOpener fake (home.folder(), "sleep 0.4");

    clickOpenFolder();
    clickOpenFolder();
    closeEditor();
    openEditor().setPage (2);
    clickOpenFolder();
    closeEditor();

    EXPECT_TRUE (childrenCollectedSince (childrenBefore)) << childrenStartedSince (childrenBefore);
}
