#include "FolderReveal.h"

void revealFolderToUser (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD
    juce::ChildProcess opener;
    opener.start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    folder.revealToUser();
   #endif
}
