/*
 * Owns the window's look, context, preset actions and histories, plus its three pages and the top
 * bar, whose callbacks it wires to its own layer, page and theme changes. storeWindowState writes
 * theme, layer and page into the processor's state tree and keeps a copy of the tree. A 60 Hz
 * timer reapplies the stored choices when the tree has been replaced. It then refreshes the pages,
 * the top bar, the histories and the footer message.
 */
#include "VelunderEditor.h"
#include "BinaryData.h"
#include "ControlImages.h"
#include "FontCompat.h"
#include "SettingsActions.h"
#include "StateKeys.h"
#include "Themes.h"

const juce::Rectangle<int> VelunderEditor::footerArea { 16, 782, 860, 14 };

VelunderEditor::VelunderEditor (EditorFace& face)
    : juce::AudioProcessorEditor (face.getAudioProcessor()),
      context (face, look),
      presetActions (context, favourites, *this),
      layersPage (context),
      fxPage (context, histories),
      settingsPage (context, histories,
                    [this] (bool on) { tooltipWindow.setMillisecondsBeforeTipAppears (on ? 650 : 1000000); }),
      topBar (context)
{
    setLookAndFeel (&look);
    logo = juce::ImageCache::getFromMemory (BinaryData::orvanelogo_png, BinaryData::orvanelogo_pngSize);

    addAndMakeVisible (layersPage);
    addChildComponent (fxPage);
    addChildComponent (settingsPage);
    addAndMakeVisible (topBar);
    keepControlImages (topBar);

    layersPage.onLayerChosen = [this] (int layer) { selectLayer (layer); };
    // A changed sound selects the same layer again, which stores the state, updates the page and
    // repaints.
    layersPage.onLayerSoundChanged = [this] { selectLayer (context.selectedLayer); };
    layersPage.onImportRequested = [this] { presetActions.importOneShot (context.selectedLayer); };

    topBar.onShowPresetMenu = [this] (juce::Component& nameButton) { presetActions.showPresetMenu (nameButton); };
    topBar.onStepPreset = [this] (int direction) { presetActions.stepPreset (direction); };
    topBar.onToggleFavourite = [this] { toggleFavourite(); };
    topBar.onSavePreset = [this] { presetActions.savePreset(); };
    topBar.onLoadPreset = [this] { presetActions.loadPreset(); };
    topBar.onSlotChanged = [this] { selectLayer (context.selectedLayer); };
    topBar.onThemeChosen = [this] (int index)
    {
        applyTheme (index);
        storeWindowState();
    };
    topBar.onPageChosen = [this] (int page) { setPage (page); };
    presetActions.onPresetChanged = [this] { selectLayer (context.selectedLayer); };
    presetActions.onSaveChosen = [this] { topBar.runSavePresetAction(); };
    presetActions.onLoadChosen = [this] { topBar.runLoadPresetAction(); };

    // setSize comes first so the pages are laid out before the stored page is shown.
    setSize (width, height);
    showStoredWindowState();

    // One refresh before the first timer tick, so the window opens with current values.
    refresh();
    startTimerHz (60);
}

VelunderEditor::~VelunderEditor()
{
    stopTimer();
    // An open preset menu draws with the look, which goes with this window.
    juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);
}

void VelunderEditor::selectLayer (int layer)
{
    context.selectedLayer = layer;
    storeWindowState();
    layersPage.selectLayer (layer);
    repaint();
}

void VelunderEditor::storeWindowState()
{
    // A/B switches and preset files replace the whole state, theme and page included; each of
    // them selects the layer again afterwards, which puts the window's own choices back.
    context.setStateProperty (StateKeys::themeProperty, themeIndex);
    context.setStateProperty (StateKeys::uiLayerProperty, context.selectedLayer);
    context.setStateProperty (StateKeys::uiPageProperty, currentPage);
    context.setStateProperty (StateKeys::uiFxProperty, currentPage == 1);
    // Keeps a reference-counted handle to the current tree; refresh uses it to detect a replaced
    // tree, not changed properties.
    storedState = context.tree().state;
}

void VelunderEditor::showStoredWindowState()
{
    const auto& state = context.tree().state;
    const int theme = state.getProperty (StateKeys::themeProperty, 0);
    const int layer = juce::jlimit (0, 2, (int) state.getProperty (StateKeys::uiLayerProperty, 0));
    const bool fx = state.getProperty (StateKeys::uiFxProperty, false);
    // A state without a page property uses the FX flag: page 1 if set, else 0.
    const int page = state.getProperty (StateKeys::uiPageProperty, fx ? 1 : 0);

    applyTheme (theme);
    currentPage = juce::jlimit (0, 2, page);   // so that selecting the layer stores this page
    // selectLayer already stores the window state, so theme and currentPage must be set before it;
    // setPage then shows that page and stores it again.
    selectLayer (layer);
    setPage (page);
}

void VelunderEditor::setPage (int page)
{
    currentPage = juce::jlimit (0, 2, page);
    storeWindowState();
    topBar.showPage (currentPage);

    layersPage.showPage (currentPage == 0);
    fxPage.setVisible (currentPage == 1);
    settingsPage.setVisible (currentPage == 2);
    repaint();
}

void VelunderEditor::applyTheme (int index)
{
    themeIndex = juce::jlimit (0, numThemes - 1, index);
    look.applyPalette (themeTable[(size_t) themeIndex]);
    topBar.showTheme (themeIndex);
    // Tells every child the look changed, so it picks up the new palette.
    sendLookAndFeelChange();
    repaint();
}

void VelunderEditor::toggleFavourite()
{
    const auto preset = presetActions.currentPresetName();

    switch (favourites.toggle (presetActions.currentFavouriteKey()))
    {
        case FavouritesStore::Change::added:   context.status.show ("Added to favourites: " + preset.name, 60); break;
        case FavouritesStore::Change::removed: context.status.show ("Removed from favourites: " + preset.name, 60); break;
        case FavouritesStore::Change::failed:  context.status.show ("Favourites could not be saved", 60); break;
    }

    repaintFooterIfChanged();
}

void VelunderEditor::timerCallback()
{
    refresh();
}

void VelunderEditor::refresh()
{
    // Replaced by no action of the window's own: a host restored the state (a project load),
    // and the window shows what it stored.
    if (context.tree().state != storedState)
        showStoredWindowState();

    // Every other tick on the FX page only repaints its live panel. The full refresh runs on odd
    // counts, whose increment gives an even count, so the status still counts down once per two
    // ticks.
    if (currentPage == 1 && tickCount % 2 == 0)
    {
        ++tickCount;
        repaint (FxPage::livePanelArea());
        return;
    }

    // One read feeds both the layers page and the histories, so both see the same readings.
    const auto readings = context.face.readPublishedValues();

    layersPage.refresh (readings);
    fxPage.refresh();
    settingsPage.refresh();
    topBar.refresh (presetActions.currentPresetName().name, favourites.contains (presetActions.currentFavouriteKey()));
    context.face.collectRetiredUserSamples();

    histories.record (readings, context.rawValue ("threshold"));

    ++tickCount;
    context.status.countDown (tickCount);
    repaintFooterIfChanged();
}

void VelunderEditor::repaintFooterIfChanged()
{
    const bool showsMessage = context.status.isShowing();

    // Repaints only when a message appears, disappears or changes text.
    if (showsMessage != footerShowsMessage || (showsMessage && context.status.getText() != footerMessage))
    {
        footerShowsMessage = showsMessage;
        footerMessage = context.status.getText();
        repaint (footerArea);
    }
}

void VelunderEditor::paint (juce::Graphics& g)
{
    // The callback adds the FX or settings page's unchanging parts to the background and draws
    // nothing extra for the layers page.
    background.draw (g, { themeIndex, currentPage, context.selectedLayer }, look, logo, [this] (juce::Graphics& layer)
    {
        if (currentPage == 1)
            fxPage.paintUnchangingParts (layer);
        else if (currentPage == 2)
            settingsPage.paintUnchangingParts (layer);
    });

    g.setFont (fontcompat::makeFont (10.0f));

    // A status message replaces the hint in the accent colour until its countdown runs out.
    if (context.status.isShowing())
    {
        g.setColour (look.getAccentColour());
        g.drawText (context.status.getText(), footerArea, juce::Justification::centredLeft);
    }
    else
    {
        g.setColour (look.getDimTextColour());
        g.drawText ("Green = ON   /   Red = OFF", footerArea, juce::Justification::centredLeft);
    }
}

void VelunderEditor::resized()
{
    // Every page and the top bar cover the whole window and place their controls in window
    // coordinates.
    for (auto* overlay : std::initializer_list<juce::Component*> { &layersPage, &fxPage, &settingsPage, &topBar })
        overlay->setBounds (getLocalBounds());
}
