#include "FolderOpener.h"
#include "FakeOpener.h"
#include "TemporaryUserHome.h"

#include <gtest/gtest.h>

TEST (FolderOpener, CreatesTheFolderAndPassesItsPathAsOneUninterpretedArgument)
{
    TemporaryUserHome home;
    FakeOpener fake (home.folder());
    const auto folder = home.folder().getChildFile ("Music/it's \"$(touch pwned)\" `touch pwned2` $HOME; a&b");
    juce::ChildProcess process;

    ASSERT_TRUE (openFolderInFileBrowser (folder, process));

    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (fake.argumentsOnceFinished (process).joinIntoString ("|"), folder.getFullPathName());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
}

TEST (FolderOpener, ReportsAFolderThatCannotBeCreated)
{
    TemporaryUserHome home;
    const auto file = home.folder().getChildFile ("file");
    ASSERT_TRUE (file.replaceWithText ("x"));
    juce::ChildProcess process;

    EXPECT_FALSE (openFolderInFileBrowser (file.getChildFile ("presets"), process));
}
