/*
 * Runs folder openings against a recording script instead of the desktop opener. The constructor
 * writes an executable xdg-open into folder/bin and puts that directory first on PATH, and the
 * destructor restores the PATH it saved. The script writes each argument on its own line to a
 * .part file, then renames it to opened.txt, so a reader never sees a partly written record.
 * argumentsOnceFinished waits up to 10 s for the process, expects exit code 0 and returns the
 * recorded lines.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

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
        /* An unset PATH is saved as an empty string, so the destructor restores it as set but
           empty. */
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
