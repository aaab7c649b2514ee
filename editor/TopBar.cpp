/*
 * Builds the top bar's buttons and routes their clicks. Preset, favourite, save/load, theme and
 * tab clicks go out through the on… callbacks and are ignored while a callback is unset, while A/B
 * and COPY act on the face directly. refresh, showPage and showTheme only set toggle states
 * without notification, so updating the display never runs a click action. The save and load
 * buttons are added hidden and hold the dialog actions that runSavePresetAction and
 * runLoadPresetAction invoke.
 */
#include "TopBar.h"
#include "EditorContext.h"
#include "Themes.h"
#include "VlLook.h"

TopBar::TopBar (EditorContext& editorContext)
    : context (editorContext)
{
    // Gives each control a component ID; this list covers all but the theme buttons, which get
    // theirs in the loop below.
    const std::pair<juce::Component*, const char*> ids[] {
        { &presetPrevButton, "presetPrev" }, { &presetNameButton, "presetName" }, { &favouriteStar, "favourite" },
        { &presetNextButton, "presetNext" }, { &slotAButton, "slotA" }, { &slotBButton, "slotB" },
        { &copyButton, "copy" }, { &topSaveButton, "topSave" }, { &layersTab, "tabLayers" },
        { &fxTab, "tabFx" }, { &settingsTab, "tabSettings" }, { &savePresetButton, "savePreset" },
        { &loadPresetButton, "loadPreset" } };

    for (auto [component, id] : ids)
        component->setComponentID (id);

    presetPrevButton.onClick = [this] { if (onStepPreset) onStepPreset (-1); };
    presetNextButton.onClick = [this] { if (onStepPreset) onStepPreset (1); };
    presetNameButton.onClick = [this] { if (onShowPresetMenu) onShowPresetMenu (presetNameButton); };

    favouriteStar.onClick = [this] { if (onToggleFavourite) onToggleFavourite(); };

    // Switches the processor's slot before telling the owner, so onSlotChanged already sees the
    // new slot.
    slotAButton.onClick = [this] { context.face.selectAbSlot (0); if (onSlotChanged) onSlotChanged(); };
    slotBButton.onClick = [this] { context.face.selectAbSlot (1); if (onSlotChanged) onSlotChanged(); };
    copyButton.onClick = [this]
    {
        context.face.copyToOtherAbSlot();
        // 60 units of the status countdown, which is 120 refresh ticks.
        context.status.show ("Copied to the other slot", 60);
    };

    topSaveButton.setTooltip ("Save these settings as your own preset (Music / Orvane Audio / Velunder Presets). "
                              "Your presets appear in the preset list under MY PRESETS.");
    // SAVE reuses the hidden save button's action instead of calling onSavePreset itself, so both
    // go through one path.
    topSaveButton.onClick = [this] { runSavePresetAction(); };
    savePresetButton.onClick = [this] { if (onSavePreset) onSavePreset(); };
    loadPresetButton.onClick = [this] { if (onLoadPreset) onLoadPreset(); };

    for (auto* button : { &presetPrevButton, &presetNameButton })
        addAndMakeVisible (*button);

    addAndMakeVisible (favouriteStar);

    for (auto* button : { &presetNextButton, &slotAButton, &slotBButton, &copyButton, &topSaveButton })
        addAndMakeVisible (*button);

    // Added but not made visible: only their onClick is ever run.
    addChildComponent (savePresetButton);
    addChildComponent (loadPresetButton);

    for (int i = 0; i < numThemes; ++i)
    {
        auto& button = themeButtons[(size_t) i];
        button.setComponentID ("theme" + juce::String (i));
        button.setTooltip (themeTable[(size_t) i].name);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (themeTable[(size_t) i].colours[0]));
        // Each theme button captures its own index; its on colour is that theme's accent, colour
        // 0.
        button.onClick = [this, i] { if (onThemeChosen) onThemeChosen (i); };
        addAndMakeVisible (button);
    }

    const std::array<juce::TextButton*, 3> tabs { &layersTab, &fxTab, &settingsTab };

    for (int page = 0; page < 3; ++page)
    {
        tabs[(size_t) page]->onClick = [this, page] { if (onPageChosen) onPageChosen (page); };
        addAndMakeVisible (*tabs[(size_t) page]);
    }
}

void TopBar::runSavePresetAction()
{
    // onClick is assigned in the constructor, so it is never empty here.
    savePresetButton.onClick();
}

void TopBar::runLoadPresetAction()
{
    loadPresetButton.onClick();
}

void TopBar::showPage (int page)
{
    layersTab.setToggleState (page == 0, juce::dontSendNotification);
    fxTab.setToggleState (page == 1, juce::dontSendNotification);
    settingsTab.setToggleState (page == 2, juce::dontSendNotification);
}

void TopBar::showTheme (int index)
{
    for (int i = 0; i < numThemes; ++i)
        themeButtons[(size_t) i].setToggleState (i == index, juce::dontSendNotification);
}

void TopBar::refresh (const juce::String& presetName, bool isFavourite)
{
    const int slot = context.face.getActiveAbSlot();
    slotAButton.setToggleState (slot == 0, juce::dontSendNotification);
    slotBButton.setToggleState (slot == 1, juce::dontSendNotification);
    presetNameButton.setButtonText (presetName);

    const auto onColour = context.look.getAccentColour();
    const auto offColour = context.look.getDimTextColour();

    // Repaints the star only when its state or a colour actually changed, since refresh may be
    // called repeatedly.
    if (favouriteStar.isFavourite != isFavourite || favouriteStar.onColour != onColour
        || favouriteStar.offColour != offColour)
    {
        favouriteStar.isFavourite = isFavourite;
        favouriteStar.onColour = onColour;
        favouriteStar.offColour = offColour;
        favouriteStar.repaint();
    }
}

void TopBar::resized()
{
    presetPrevButton.setBounds (324, 14, 26, 28);
    presetNameButton.setBounds (354, 14, 216, 28);
    favouriteStar.setBounds (572, 14, 26, 28);
    presetNextButton.setBounds (602, 14, 26, 28);
    slotAButton.setBounds (642, 14, 28, 28);
    slotBButton.setBounds (674, 14, 28, 28);
    copyButton.setBounds (706, 14, 48, 28);
    topSaveButton.setBounds (762, 14, 56, 28);

    // Theme buttons sit 23 pixels apart, at x 1044, 1067 and 1090.
    for (int i = 0; i < numThemes; ++i)
        themeButtons[(size_t) i].setBounds (1044 + 23 * i, 20, 16, 16);

    layersTab.setBounds (16, 66, 116, 28);
    fxTab.setBounds (138, 66, 116, 28);
    settingsTab.setBounds (260, 66, 116, 28);
}
