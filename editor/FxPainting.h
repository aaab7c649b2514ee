#pragma once

#include "EditorHistories.h"
#include "VlLook.h"
#include "WaveRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The scope area's centre line and its -6, -12 and -24 dB guides with their labels. */
void paintScopeGuides (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look);

/** Both scope traces over the area, the output on top; one column per physical pixel.
    Returns the number of columns drawn.
*/
int paintScopeTraces (juce::Graphics& g, juce::Rectangle<float> area,
                      const WaveRing& input, const WaveRing& output, const VlLook& look);

/** A stage plot's background and its quarter grid. */
void paintPlotGrid (juce::Graphics& g, juce::Rectangle<float> plotArea, const VlLook& look);

/** A static transfer curve over its reference diagonal. */
void drawTransferCurve (juce::Graphics& g, juce::Rectangle<float> plotArea, const std::function<float (float)>& curve,
                        float inputMin, float inputMax, float outputMin, float outputMax,
                        juce::Colour curveColour, const VlLook& look);

/** The outline of a gain-reduction history hanging from the top of the plot's inner area:
    oldest entry at the left, `fullScale` dB reaching the bottom. Entries that are not finite count as 0.
*/
juce::Path reductionHistoryPath (const std::array<float, EditorHistories::size>& history, int nextIndex,
                                 float fullScale, juce::Rectangle<float> plotArea);

/** A gain-reduction history, filled and outlined, with its label at the bottom right. */
void drawReductionHistory (juce::Graphics& g, juce::Rectangle<float> plotArea,
                           const std::array<float, EditorHistories::size>& history, int nextIndex,
                           float fullScale, const juce::String& label, juce::Colour curveColour, const VlLook& look);
