#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the picture of every button, slider and label below `root` as an image of its own, so
    that repainting the window copies those pictures instead of drawing every control again. A
    control draws its picture anew whenever it repaints itself (a new value, state, text or look).
*/
void keepControlImages (juce::Component& root);
