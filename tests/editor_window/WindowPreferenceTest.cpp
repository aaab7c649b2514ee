#include "EditorFixture.h"

#include "PresetDialogs.h"

#include <vector>

// The theme and page on screen are the user's choice: whatever replaces the state from the window
// (an A/B switch, a preset file) leaves them in the state as shown, so the state, a reopened
// window and the saved defaults agree with the screen. A host's restore (a project load) is shown
// as the project stored it.

class WindowPreferenceTest : public EditorFixture
{
protected:
    juce::ValueTree& state() { return processor.getParameterTree().state; }

    void storeWindowProperties (int theme, int page, int layer)
    {
        state().setProperty ("theme", theme, nullptr);
        state().setProperty ("uiPage", page, nullptr);
        state().setProperty ("uiFx", page == 1, nullptr);
        state().setProperty ("uiLayer", layer, nullptr);
    }

    void expectShown (int theme, int page, int layer)
    {
        EXPECT_EQ (editor->getThemeIndex(), theme);
        EXPECT_EQ (editor->getCurrentPage(), page);
        EXPECT_EQ (editor->getCurrentLayer(), layer);
        EXPECT_TRUE (button ("theme" + juce::String (theme)).getToggleState());
        EXPECT_TRUE (button (page == 0 ? "tabLayers" : page == 1 ? "tabFx" : "tabSettings").getToggleState());
    }

    void expectStateHoldsTheShownWindow()
    {
        EXPECT_EQ ((int) state().getProperty ("theme", -1), editor->getThemeIndex());
        EXPECT_EQ ((int) state().getProperty ("uiPage", -1), editor->getCurrentPage());
        EXPECT_EQ ((bool) state().getProperty ("uiFx"), editor->getCurrentPage() == 1);
        EXPECT_EQ ((int) state().getProperty ("uiLayer", -1), editor->getCurrentLayer());
    }

    /** Loads a preset file through the window's load dialog, as a user choosing it would. */
    void loadThroughTheDialog (const juce::File& file)
    {
        std::vector<PresetContext> opened;
        editor->getPresetActions().openDialog.load = [&opened] (const PresetContext& c) { opened.push_back (c); };
        click (button ("loadPreset"));
        ASSERT_EQ (opened.size(), 1u);
        handleLoadDialogResult (opened[0], file);
    }
};

TEST_F (WindowPreferenceTest, SwitchingToAStoredSlotKeepsTheShownThemeAndPage)
{
    openEditor();
    click (button ("slotB"));      // A keeps Glow Moss on LAYERS
    click (button ("theme1"));
    click (button ("tabFx"));
    click (button ("slotA"));

    expectShown (1, 1, 0);
    expectStateHoldsTheShownWindow();

    closeEditor();
    openEditor();
    expectShown (1, 1, 0);
}

TEST_F (WindowPreferenceTest, APresetFileKeepsTheShownThemeAndPageAndTheDefaultsSaveThem)
{
    storeWindowProperties (2, 1, 0);
    const auto file = VelunderProcessor::getPresetsFolder().getChildFile ("Saved Under Cyan.vlpreset");
    ASSERT_TRUE (processor.savePresetFile (file));
    storeWindowProperties (0, 2, 0);

    openEditor();
    loadThroughTheDialog (file);

    ASSERT_TRUE (state().hasProperty ("userPresetName")) << "the file was loaded";
    expectShown (0, 2, 0);
    expectStateHoldsTheShownWindow();

    click (button ("saveDefault"));
    const auto settings = juce::parseXML (VelunderProcessor::getSettingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getIntAttribute ("theme", -1), 0) << "the theme on screen";
}

TEST_F (WindowPreferenceTest, AHostRestoreWhileTheWindowIsOpenIsShownAsTheProjectStoredIt)
{
    storeWindowProperties (2, 2, 2);
    juce::MemoryBlock project;
    processor.getStateInformation (project);
    storeWindowProperties (1, 1, 1);

    openEditor();
    processor.setStateInformation (project.getData(), (int) project.getSize());
    editor->refresh();

    expectShown (2, 2, 2);
    expectStateHoldsTheShownWindow();
}

TEST_F (WindowPreferenceTest, SaveAsMyDefaultKeepsTheTooltipsChoice)
{
    openEditor();
    click (button ("tabSettings"));
    click (button ("tooltips"));
    ASSERT_FALSE (button ("tooltips").getToggleState());
    click (button ("saveDefault"));

    closeEditor();
    openEditor();
    EXPECT_FALSE (button ("tooltips").getToggleState());
}
