#pragma once

#include "FavouriteStar.h"
#include "WindowOverlay.h"

#include <array>
#include <functional>

class EditorContext;

/** The bar above the pages: preset name and arrows, favourite star, A/B compare, SAVE, the theme
    buttons and the page tabs. Visible on every page.
*/
class TopBar : public WindowOverlay
{
public:
    explicit TopBar (EditorContext& context);

    /** Called with the preset-name button, below which the menu opens. */
    std::function<void (juce::Component& nameButton)> onShowPresetMenu;
    /** -1 for the previous preset, +1 for the next. */
    std::function<void (int)> onStepPreset;
    std::function<void()> onToggleFavourite;
    std::function<void()> onSavePreset;
    std::function<void()> onLoadPreset;
    /** Called after the processor switched to A/B slot 0 or 1. */
    std::function<void()> onSlotChanged;
    std::function<void (int)> onThemeChosen;
    std::function<void (int)> onPageChosen;

    /** Runs the click action of the hidden save button: the save dialog. */
    void runSavePresetAction();
    /** Runs the click action of the hidden load button: the load dialog. */
    void runLoadPresetAction();

    /** Lights the tab of `page`. */
    void showPage (int page);
    /** Lights the button of theme `index`. */
    void showTheme (int index);
    /** The edited A/B slot, the preset's name and whether it is a favourite, and the star's colours. */
    void refresh (const juce::String& presetName, bool isFavourite);

    void resized() override;

private:
    EditorContext& context;
    juce::TextButton presetPrevButton { "<" }, presetNameButton, presetNextButton { ">" };
    orvane::FavouriteStar favouriteStar;
    juce::TextButton slotAButton { "A" }, slotBButton { "B" }, copyButton { "COPY" }, topSaveButton { "SAVE" };
    std::array<juce::TextButton, 3> themeButtons;
    juce::TextButton layersTab { "LAYERS" }, fxTab { "FX" }, settingsTab { "SETTINGS" };
    /** Never shown: they carry the save and load dialog actions for the SAVE button and the preset menu. */
    juce::TextButton savePresetButton { "SAVE" }, loadPresetButton { "LOAD" };
};
