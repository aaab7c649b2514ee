/*
 * Assembles the layers page from its panels, each an overlay stretched over the whole page, and
 * forwards their events outward through the page's own callbacks. selectLayer rebinds each
 * layer-dependent panel to the chosen layer, and refresh passes the periodic readings on to the
 * panels.
 */
#include "LayersPage.h"
#include "ControlImages.h"
#include "EditorContext.h"

namespace
{
// Nine knobs on a 119-pixel pitch: each caption is 108 wide at y 670, and each knob is 100 wide,
// inset 4 pixels, at y 687. The last caption starts at x 980.
std::vector<LayerKnobRow::Knob> shapingKnobList()
{
    using L = LayerParameter;
    const std::array<std::pair<const char*, L>, 9> captionsAndParameters { {
        { "TIGHTNESS", L::tightness }, { "PITCH LOCK", L::pitchLock }, { "SNAP", L::snap },
        { "TONE", L::tone }, { "DISTANCE", L::distance }, { "WIDTH", L::width },
        { "LOW", L::low }, { "MID", L::mid }, { "HIGH", L::high } } };

    std::vector<LayerKnobRow::Knob> knobs;

    for (int i = 0; i < (int) captionsAndParameters.size(); ++i)
    {
        const auto& [caption, parameter] = captionsAndParameters[(size_t) i];
        knobs.push_back ({ caption, parameter, { 28 + 119 * i, 670, 108, 14 }, { 32 + 119 * i, 687, 100, 80 } });
    }

    return knobs;
}
} // namespace

LayersPage::LayersPage (EditorContext& context)
    : layerStrip (context),
      soundBrowser (context),
      shadowPanel (context),
      inputOutputPanel (context),
      envelopePanel (context),
      shapingKnobs (context, shapingKnobList(), 98, "knobLabel")
{
    // The page's callbacks may be unset, so each forward checks before calling.
    layerStrip.onLayerChosen = [this] (int layer) { if (onLayerChosen) onLayerChosen (layer); };
    inputOutputPanel.onLayerSoundChanged = [this] { if (onLayerSoundChanged) onLayerSoundChanged(); };
    soundBrowser.onImportRequested = [this] { if (onImportRequested) onImportRequested(); };

    for (auto* panel : std::initializer_list<juce::Component*> { &layerStrip, &soundBrowser, &shadowPanel,
                                                                 &inputOutputPanel, &envelopePanel, &shapingKnobs })
        addAndMakeVisible (*panel);

    keepControlImages (*this);
}

void LayersPage::selectLayer (int layer)
{
    layerStrip.showSelectedLayer (layer);
    envelopePanel.bindLayer (layer);
    soundBrowser.bindLayer (layer);
    shapingKnobs.bindLayer (layer);
}

void LayersPage::showPage (bool shown)
{
    setVisible (shown);
    // The sound browser's grid follows the page's visibility.
    soundBrowser.setGridShown (shown);
}

void LayersPage::refresh (const PublishedReadings& readings)
{
    soundBrowser.refresh();
    shadowPanel.refresh (readings);
    layerStrip.refresh();
    inputOutputPanel.refresh (readings);
    envelopePanel.refresh (readings);
}

void LayersPage::resized()
{
    // Every child gets the page's full bounds, since each panel places its controls at fixed
    // positions within the page.
    for (auto* panel : getChildren())
        panel->setBounds (getLocalBounds());
}
