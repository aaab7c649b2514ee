/*
 * Tests FolderOpener::open, which creates a folder and starts an opener process for it, reporting
 * failures through a callback. The fixture gives each test a private home, a JUCE GUI initialiser
 * so messages can be dispatched, and a target folder. It also records the process's children at
 * construction and counts failures through countFailure's callback. newChildren counts child
 * processes started since that snapshot.
 */
#include "FakeOpener.h"
#include "FolderOpener.h"
#include "TemporaryUserHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
/** A GUI session in a private home, with the failures each opening reported. */
class FolderOpening : public ::testing::Test
{
protected:
    size_t newChildren() const
    {
        size_t count = 0;

        for (const auto pid : childProcesses())
            count += childrenBefore.count (pid) == 0 ? 1u : 0u;

        return count;
    }

    std::function<void()> countFailure()
    {
        return [this] { ++failures; };
    }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    juce::File folder = home.folder().getChildFile ("Music/presets");
    // Members initialise in declaration order, so this snapshot is taken after home and gui exist
    // and before any opener runs.
    std::set<pid_t> childrenBefore = childProcesses();
    int failures = 0;
};
} // namespace

TEST_F (FolderOpening, CreatesTheFolderAndPassesItsPathAsOneUninterpretedArgument)
{
    FakeOpener fake (home.folder());
    // The path holds quotes, command substitution, backticks, a variable, a semicolon and an
    // ampersand. A shell reading it would create pwned files in the working directory.
    const auto odd = home.folder().getChildFile ("Music/it's \"$(touch pwned)\" `touch pwned2` $HOME; a&b");
    FolderOpener opener;

    opener.open (odd, countFailure());

    EXPECT_TRUE (odd.isDirectory());
    EXPECT_EQ (fake.argumentsOnceRun().joinIntoString ("|"), odd.getFullPathName());
    // Every started child must have been reaped, and the message lists any that were not.
    EXPECT_TRUE (childrenCollectedSince (childrenBefore)) << childrenStartedSince (childrenBefore);
    EXPECT_EQ (failures, 0);
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
}

TEST_F (FolderOpening, ReportsAFolderThatCannotBeCreatedAtOnce)
{
    const auto file = home.folder().getChildFile ("file");
    ASSERT_TRUE (file.replaceWithText ("x"));
    FolderOpener opener;

    // The parent is a regular file, so creating the folder fails. The failure is counted without
    // running the message loop.
    opener.open (file.getChildFile ("presets"), countFailure());

    EXPECT_EQ (failures, 1);
}

TEST_F (FolderOpening, ReportsAMissingOrFailingOpenerOnceItHasEnded)
{
    struct Case
    {
        const char* name;
        const char* afterwards;
        bool onPath;
        int failures;
    };

    for (const auto& c : { Case { "missing", "", false, 1 }, Case { "failing", "exit 3", true, 1 },
                           Case { "working", "exit 0", true, 0 } })
    {
        const auto caseHome = home.folder().getChildFile (c.name);
        FakeOpener fake (caseHome, c.afterwards);
        // The missing case sets PATH to an empty directory so no opener can be found.
        const ScopedPath path (c.onPath ? ScopedPath::current() : caseHome.getChildFile ("empty").getFullPathName());
        FolderOpener opener;
        failures = 0;

        opener.open (folder, countFailure());

        EXPECT_TRUE (childrenCollectedSince (childrenBefore)) << c.name << "\n" << childrenStartedSince (childrenBefore);
        // A failure is only delivered through the message loop after the process ends, so the loop
        // runs for 250 ms before counting.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
        EXPECT_EQ (failures, c.failures) << c.name;
    }
}

TEST_F (FolderOpening, CollectsEveryOpenerAlsoWhenOpenedAgainOrGoneMeanwhile)
{
    FakeOpener fake (home.folder(), "sleep 0.3; exit 3");
    auto opener = std::make_unique<FolderOpener>();

    opener->open (folder, countFailure());
    opener->open (folder, countFailure());
    // Opening twice starts two processes rather than reusing one.
    EXPECT_EQ (newChildren(), 2u);
    opener.reset();

    EXPECT_TRUE (childrenCollectedSince (childrenBefore)) << childrenStartedSince (childrenBefore);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    // Destroying the opener while both children still sleep must reap them, yet no failure
    // callback runs afterwards.
    EXPECT_EQ (failures, 0) << "reported after the opener was gone";
}
