#pragma once

#include "EditorHistories.h"
#include "VlLook.h"
#include "WaveRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The scope's background: the panel darkened by a black veil. */
juce::Colour scopeBackgroundColour (const VlLook& look);

/** The scope area's centre line and its -6, -12 and -24 dB guides. */
void paintScopeGuides (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look);

/** The levels of the scope's guides, from the top. */
inline constexpr std::array<int, 3> scopeGuideLevels { -6, -12, -24 };

/** Where the label of the guide at `levelDb` stands: at the right end of its upper line, centred on it. */
juce::Rectangle<int> scopeLabelArea (juce::Rectangle<float> area, int levelDb);

/** The guides' labels, each on a plate of the scope's background; drawn over the traces, so a
    signal never hides them.
*/
void paintScopeLabels (juce::Graphics& g, juce::Rectangle<float> area, const VlLook& look);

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

/** The thickness of a gain-reduction history's outline. */
inline constexpr float reductionOutlineThickness = 1.2f;

/** The outline of a gain-reduction history hanging from the top of the plot's inner area:
    oldest entry at the left, `fullScale` dB reaching the bottom. Entries that are not finite count as 0.
*/
juce::Path reductionHistoryPath (const std::array<float, EditorHistories::size>& history, int nextIndex,
                                 float fullScale, juce::Rectangle<float> plotArea);

/** A gain-reduction history, filled and outlined, with its label at the bottom right. */
void drawReductionHistory (juce::Graphics& g, juce::Rectangle<float> plotArea,
                           const std::array<float, EditorHistories::size>& history, int nextIndex,
                           float fullScale, const juce::String& label, juce::Colour curveColour, const VlLook& look);
