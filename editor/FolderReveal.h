#pragma once

#include <juce_core/juce_core.h>

/** Opens a folder in the system's file browser. On Linux it starts xdg-open with the path as its
    one argument, so no shell ever reads the path.
*/
void revealFolderToUser (const juce::File& folder);
