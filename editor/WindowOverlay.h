#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A page or panel of the window. It covers the whole window, so its children stand at window
    coordinates, and takes no clicks on its own empty space, which fall through to whatever lies
    behind it.
*/
class WindowOverlay : public juce::Component
{
public:
    WindowOverlay()
    {
        setInterceptsMouseClicks (false, true);
    }
};
