#include "FolderOpener.h"

bool openFolderInFileBrowser (const juce::File& folder, juce::ChildProcess& opener)
{
    if (folder.createDirectory().failed())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // Asking whether the previous opener still runs collects it once it has finished.
    opener.isRunning();
    return opener.start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    juce::ignoreUnused (opener);
    folder.revealToUser();
    return true;
   #endif
}
