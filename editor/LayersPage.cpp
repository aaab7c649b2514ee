#include "LayersPage.h"
#include "ControlImages.h"
#include "EditorContext.h"

namespace
{
std::vector<LayerKnobRow::Knob> shapingKnobList()
{
    const std::array<std::pair<const char*, const char*>, 9> captionsAndSuffixes { {
        { "TIGHTNESS", "tightness" }, { "PITCH LOCK", "pitchLock" }, { "SNAP", "snap" },
        { "TONE", "tone" }, { "DISTANCE", "distance" }, { "WIDTH", "width" },
        { "LOW", "low" }, { "MID", "mid" }, { "HIGH", "high" } } };

    std::vector<LayerKnobRow::Knob> knobs;

    for (int i = 0; i < (int) captionsAndSuffixes.size(); ++i)
    {
        const auto& [caption, suffix] = captionsAndSuffixes[(size_t) i];
        knobs.push_back ({ caption, suffix, { 28 + 119 * i, 670, 108, 14 }, { 32 + 119 * i, 687, 100, 80 } });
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
    for (auto* panel : getChildren())
        panel->setBounds (getLocalBounds());
}
