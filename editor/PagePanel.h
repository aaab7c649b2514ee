#pragma once

#include "VlLook.h"

/** A page's opaque rounded panel with its outline and, when given, its title at the top left. */
void paintPagePanel (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look, const juce::String& title = {});
