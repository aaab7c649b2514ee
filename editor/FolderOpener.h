#pragma once

#include <juce_core/juce_core.h>

/** Creates `folder` with any missing parents and opens it in the system's file browser, with
    `opener` running the desktop's opener (xdg-open on Linux). The path is passed as one argument,
    never through a shell, so no character in it is interpreted. False when the folder could not
    be created or the opener not started.
*/
bool openFolderInFileBrowser (const juce::File& folder, juce::ChildProcess& opener);
