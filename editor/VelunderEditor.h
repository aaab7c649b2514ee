#pragma once

#include "EditorContext.h"
#include "EditorFace.h"
#include "EditorHistories.h"
#include "FavouritesStore.h"
#include "FxPage.h"
#include "LayersPage.h"
#include "PresetActions.h"
#include "SettingsPage.h"
#include "TopBar.h"
#include "VlLook.h"
#include "WindowBackground.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in window: 1120 by 800, with the LAYERS, FX and SETTINGS pages below a top bar.

    It reaches its processor only through the EditorFace. Each page and panel is a component of
    its own covering the whole window; this class owns them, the look, the favourites store, the
    refresh timer and the histories it records.
*/
class VelunderEditor : public juce::AudioProcessorEditor,
                       public juce::Timer
{
public:
    explicit VelunderEditor (EditorFace& face);
    ~VelunderEditor() override;

    static constexpr int width = 1120;
    static constexpr int height = 800;

    /** Makes `layer` (0..2) the edited one and binds the layer's controls to it. Also writes the
        shown theme, layer and page into the state: whatever replaced the state from the window
        selects the layer again afterwards.
    */
    void selectLayer (int layer);
    /** Shows page 0 (LAYERS), 1 (FX) or 2 (SETTINGS); other values are clamped. */
    void setPage (int page);
    /** Recolours the window with theme `index` (clamped to the themes there are). */
    void applyTheme (int index);
    /** Adds the current preset to the favourites or removes it, and says which. */
    void toggleFavourite();

    /** One refresh tick, which the timer runs 60 times a second. */
    void refresh();

    int getCurrentLayer() const noexcept                   { return context.selectedLayer; }
    int getCurrentPage() const noexcept                    { return currentPage; }
    int getThemeIndex() const noexcept                     { return themeIndex; }
    EditorContext& getContext() noexcept                   { return context; }
    const EditorHistories& getHistories() const noexcept   { return histories; }
    const LayersPage& getLayersPage() const noexcept       { return layersPage; }
    PresetActions& getPresetActions() noexcept             { return presetActions; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void repaintFooterIfChanged();
    /** Writes the shown theme, layer and page into the state, so the state always holds what the
        window shows.
    */
    void storeWindowState();
    /** Shows the theme, layer and page the state holds. */
    void showStoredWindowState();

    static const juce::Rectangle<int> footerArea;

    VlLook look;
    EditorContext context;
    FavouritesStore favourites;
    PresetActions presetActions;
    juce::Image logo;
    WindowBackground background;
    EditorHistories histories;
    juce::TooltipWindow tooltipWindow { this, 650 };

    LayersPage layersPage;
    FxPage fxPage;
    SettingsPage settingsPage;
    TopBar topBar;

    int themeIndex = 0;
    int currentPage = 0;
    /** The state tree the window last wrote its choices into; another one was put in its place
        by the host.
    */
    juce::ValueTree storedState;
    int tickCount = 0;
    bool footerShowsMessage = false;
    juce::String footerMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelunderEditor)
};
