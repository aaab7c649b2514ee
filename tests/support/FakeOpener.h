#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/types.h>
#include <unistd.h>

/** Sets PATH for its lifetime; restores the old one afterwards. */
class ScopedPath
{
public:
    explicit ScopedPath (const juce::String& path)
    {
        const auto* previous = std::getenv ("PATH");
        savedPath = previous != nullptr ? previous : "";
        setenv ("PATH", path.toRawUTF8(), 1);
    }

    ~ScopedPath() { setenv ("PATH", savedPath.toRawUTF8(), 1); }

    static juce::String current()
    {
        const auto* path = std::getenv ("PATH");
        return path != nullptr ? path : "";
    }

private:
    juce::String savedPath;
};

/** Puts a stand-in "xdg-open" first on PATH that writes its arguments, one a line, to a file,
    then runs `afterwards` (shell commands, e.g. "sleep 1" or "exit 3").
*/
class FakeOpener
{
public:
    explicit FakeOpener (const juce::File& folder, const juce::String& afterwards = {})
        : bin (prepareBin (folder, folder.getChildFile ("opened.txt"), afterwards)),
          record (folder.getChildFile ("opened.txt")),
          path (bin.getFullPathName() + ":" + ScopedPath::current())
    {
    }

    /** The arguments the opener was given, once it has written them; runs the message loop meanwhile. */
    juce::StringArray argumentsOnceRun() const
    {
        for (int i = 0; i < 1000 && ! record.existsAsFile(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        EXPECT_TRUE (record.existsAsFile());
        return juce::StringArray::fromLines (record.loadFileAsString().trimEnd());
    }

private:
    static juce::File prepareBin (const juce::File& folder, const juce::File& record, const juce::String& afterwards)
    {
        const auto bin = folder.getChildFile ("bin");
        bin.createDirectory();
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                + record.getFullPathName() + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \""
                                + record.getFullPathName() + "\"\n" + afterwards + "\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        return bin;
    }

    juce::File bin, record;
    ScopedPath path;
};

/** The child processes of this test program, running or ended but not collected. */
inline std::set<pid_t> childProcesses()
{
    std::set<pid_t> children;

    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        // The files of /proc tell no size, so they are read as streams.
        std::ifstream in (entry.getChildFile ("stat").getFullPathName().toStdString());
        std::string line;
        std::getline (in, line);
        const juce::String stat (line);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});

        if (fields.size() > 1 && fields[1].getIntValue() == (int) getpid())
            children.insert ((pid_t) entry.getFileName().getIntValue());
    }

    return children;
}

/** The command lines and states of the child processes started since `before`, for a failure message. */
inline std::string childrenStartedSince (const std::set<pid_t>& before)
{
    std::string text;

    for (const auto pid : childProcesses())
    {
        if (before.count (pid) != 0)
            continue;

        const auto folder = "/proc/" + std::to_string (pid);
        std::ifstream stat (folder + "/stat"), cmdline (folder + "/cmdline");
        std::string statLine, command;
        std::getline (stat, statLine);
        std::getline (cmdline, command, '\0');
        text += statLine.substr (0, statLine.find (')') + 3) + " " + command + "\n";
    }

    return text;
}

/** Runs the message loop until every child process started since `before` was collected, for at
    most about 10 s; true when they were.
*/
inline bool childrenCollectedSince (const std::set<pid_t>& before)
{
    const auto onlyOld = [&before]
    {
        for (const auto pid : childProcesses())
            if (before.count (pid) == 0)
                return false;

        return true;
    };

    for (int i = 0; i < 1000 && ! onlyOld(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return onlyOld();
}
