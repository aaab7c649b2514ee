#pragma once

#include "EnvelopePanel.h"
#include "InputOutputPanel.h"
#include "LayerKnobRow.h"
#include "LayerStrip.h"
#include "ShadowPanel.h"
#include "SoundBrowser.h"
#include "WindowOverlay.h"

#include <functional>

class EditorContext;
struct PublishedReadings;

/** The LAYERS page: the layer strip, the sound browser, the SHADOW knob with the character, the
    edit buttons with the input and output strip, the envelope and the shaping knobs.
*/
class LayersPage : public WindowOverlay
{
public:
    explicit LayersPage (EditorContext& context);

    /** Called with a layer the user asked to select. */
    std::function<void (int)> onLayerChosen;
    /** Called when the selected layer's sound changed outside the sound browser. */
    std::function<void()> onLayerSoundChanged;
    /** Called when the user asks to import a one-shot into the selected layer. */
    std::function<void()> onImportRequested;

    /** Binds every control of the selected layer to `layer` and shows its sound's page. */
    void selectLayer (int layer);
    /** Shows or hides the page, its sound grid included. */
    void showPage (bool shown);
    /** One refresh tick's updates of the controls that no attachment moves, and the repaint of
        the live readings, waveform and texts that changed.
    */
    void refresh (const PublishedReadings& readings);

    const SoundBrowser& getSoundBrowser() const noexcept  { return soundBrowser; }

    void resized() override;

private:
    LayerStrip layerStrip;
    SoundBrowser soundBrowser;
    ShadowPanel shadowPanel;
    InputOutputPanel inputOutputPanel;
    EnvelopePanel envelopePanel;
    LayerKnobRow shapingKnobs;
};
