#include "FolderOpener.h"
#include "TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Puts a stand-in "xdg-open" first on PATH that writes its arguments, one a line, to a file. */
class FakeOpener
{
public:
    explicit FakeOpener (const juce::File& folder)
        : bin (folder.getChildFile ("bin")), record (folder.getChildFile ("opened.txt"))
    {
        bin.createDirectory();
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                + record.getFullPathName() + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \""
                                + record.getFullPathName() + "\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);

        const auto* previous = std::getenv ("PATH");
        savedPath = previous != nullptr ? previous : "";
        setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    }

    ~FakeOpener() { setenv ("PATH", savedPath.toRawUTF8(), 1); }

    juce::StringArray argumentsOnceFinished (juce::ChildProcess& process) const
    {
        EXPECT_TRUE (process.waitForProcessToFinish (10000));
        EXPECT_EQ (process.getExitCode(), 0u);
        return juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
    }

private:
    juce::File bin, record;
    juce::String savedPath;
};
} // namespace

TEST (FolderOpener, createsTheFolderAndPassesItsPathAsOneUninterpretedArgument)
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

TEST (FolderOpener, reportsAFolderThatCannotBeCreated)
{
    TemporaryUserHome home;
    const auto file = home.folder().getChildFile ("file");
    ASSERT_TRUE (file.replaceWithText ("x"));
    juce::ChildProcess process;

    EXPECT_FALSE (openFolderInFileBrowser (file.getChildFile ("presets"), process));
}
