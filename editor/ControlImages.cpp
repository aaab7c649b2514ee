/*
 * Walks the components below root depth-first and buffers each button, slider and label to its own
 * image, without visiting those controls' children.
 */
#include "ControlImages.h"

void keepControlImages (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
            || dynamic_cast<juce::Label*> (child) != nullptr)
            child->setBufferedToImage (true);
        else
            keepControlImages (*child);
    }
}
