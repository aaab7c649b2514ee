/*
 * Checks how the top bar's preset controls, the preset menu and the hidden save and load buttons
 * reach the preset actions, and what their dialog results do to the window. openWindow replaces
 * the three dialog openers with lambdas that record the requested dialog and the PresetContext it
 * carried, so no file dialog appears. A test then passes a recorded context straight to
 * handleSaveDialogResult, handleLoadDialogResult or handleImportDialogResult. Menu choices are
 * made by clicking presetName, pressing an item, and running messages until no desktop window
 * remains.
 */
#include "EditorFixture.h"
#include "OnScreen.h"

#include "FactoryPresets.h"
#include "OneShotImport.h"
#include "PresetDialogs.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace
{
/** A dialog the window asked to open, with the context its result handler would get. */
struct OpenedDialog
{
    // The kind of request: "save", "load" or "import".
    juce::String dialog;
    // Preset name passed to the save opener; empty for the other kinds.
    juce::String presetName;
    // Layer passed to the import opener; -1 for the other kinds.
    int layer = -1;

    // Lets EXPECT_EQ compare whole vectors of requests.
    bool operator== (const OpenedDialog& other) const
    {
        return dialog == other.dialog && presetName == other.presetName && layer == other.layer;
    }
};

// Used by googletest to print a request in failure messages.
void PrintTo (const OpenedDialog& d, std::ostream* os)
{
    *os << d.dialog << " \"" << d.presetName << "\" layer " << d.layer;
}

/** The window on a display fit for its menus, with its file dialogs replaced by stand-ins that
    keep what they were opened with.
*/
class PresetWiring : private WindowManagerAtoms,
                     public EditorFixture
{
protected:
    // The openers can only be replaced once openEditor has created the editor. Tests that need
    // recorded dialogs must open the window through here.
    VelunderEditor& openWindow()
    {
        openEditor();
        auto& openers = editor->getPresetActions().openDialog;
        openers.save = [this] (const PresetContext& c, const juce::String& name) { record ({ "save", name, -1 }, c); };
        openers.load = [this] (const PresetContext& c) { record ({ "load", {}, -1 }, c); };
        openers.importOneShot = [this] (const PresetContext& c, int layer) { record ({ "import", {}, layer }, c); };
        return *editor;
    }

    // Keeps opened and contexts in step, so index i of each describes the same request.
    void record (const OpenedDialog& dialog, const PresetContext& context)
    {
        opened.push_back (dialog);
        contexts.push_back (context);
    }

    /** Opens the preset menu from its button and chooses an item. */
    void chooseFromMenu (const juce::String& itemText)
    {
        click (button ("presetName"));
        ASSERT_TRUE (pressMenuItem (itemText)) << itemText;
        // The menu has closed once no desktop component is left.
        EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));
    }

    juce::File favouritesFile() const
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Orvane Audio/Velunder/favorites.txt");
    }

    // The parent folder is created first so the file can be written in a fresh home folder.
    void writeFavourites (const juce::String& text) const
    {
        favouritesFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (favouritesFile().replaceWithText (text));
    }

    juce::File presetsFolder() const { return VelunderProcessor::getPresetsFolder(); }

    // Writes 0.1 s of mono 24-bit audio at 48 kHz: 4800 samples of a sine with amplitude 0.5.
    juce::File writeWav (const juce::String& name)
    {
        const auto file = home.folder().getChildFile (name);
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 24, {}, 0));
        EXPECT_NE (writer, nullptr);
        // The writer owns the stream once it has been created, so the unique_ptr gives it up to
        // avoid a double delete.
        stream.release();

        juce::AudioBuffer<float> buffer (1, 4800);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));

        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    const StatusMessage& status() { return editor->getContext().status; }

    juce::String shownPresetName()
    {
        // Refreshes first so the name button shows the processor's current preset.
        editor->refresh();
        return button ("presetName").getButtonText();
    }

    /** The top-level item whose text starts with `prefix`. */
    static const juce::PopupMenu::Item* topItem (const juce::PopupMenu& menu, const juce::String& prefix)
    {
        // The returned pointer points into the menu, so it is valid only while that menu lives.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text.startsWith (prefix))
                return &it.getItem();

        return nullptr;
    }

    /** The item of a submenu with exactly this text. */
    static const juce::PopupMenu::Item* subItem (const juce::PopupMenu::Item& parent, const juce::String& text)
    {
        if (parent.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator it (*parent.subMenu); it.next();)
                if (it.getItem().text == text)
                    return &it.getItem();

        return nullptr;
    }

    std::vector<OpenedDialog> opened;
    std::vector<PresetContext> contexts;
};

// A preset arrow case: the factory index loaded first, the arrow button's id, and the factory
// index expected afterwards.
struct ArrowCase
{
    const char* name;
    bool onlyFavourites;
    int from;
    const char* arrow;
    int to;
};

void PrintTo (const ArrowCase& c, std::ostream* os) { *os << c.name; }

// Every case marks factory presets 3 and 10 as favourites. Favourites-only browsing moves from 5
// to 10, and wraps from 3 back to 10. Without it, previous from 0 wraps to index 75, the last
// preset as the case name says.
const ArrowCase arrowCases[] {
    { "nextStepsToTheNeighbour", false, 5, "presetNext", 6 },
    { "previousFromTheFirstWrapsToTheLast", false, 0, "presetPrev", 75 },
    { "nextSkipsToTheNextFavourite", true, 5, "presetNext", 10 },
    { "previousFromTheFirstFavouriteWrapsToTheLast", true, 3, "presetPrev", 10 },
};

class PresetArrows : public PresetWiring,
                     public ::testing::WithParamInterface<ArrowCase>
{
};
} // namespace

// The open menu must be the only desktop component and must use the editor's look. Dismissing it
// must request no dialog.
TEST_F (PresetWiring, TheNameButtonOpensThePresetMenuInTheWindowsLook)
{
    openWindow();

    click (button ("presetName"));

    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), 1);
    EXPECT_EQ (&juce::Desktop::getInstance().getComponent (0)->getLookAndFeel(), &editor->getLookAndFeel());

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));
    EXPECT_TRUE (opened.empty());
}

// Night is saved and loaded, then marked as a favourite by the star button. The group headers
// carry their counts in their text.
TEST_F (PresetWiring, TheMenuMarksTheWindowsCurrentPresetAndItsFavourites)
{
    ASSERT_TRUE (processor.savePresetFile (presetsFolder().getChildFile ("Night.vlpreset")));
    ASSERT_TRUE (processor.loadPresetFile (presetsFolder().getChildFile ("Night.vlpreset")));
    openWindow();
    click (button ("favourite"));

    // Builds the menu without showing it, so its items can be inspected directly.
    auto built = editor->getPresetActions().buildMenu();

    const auto* favourites = topItem (built.menu, "FAVOURITES (1)");
    const auto* myPresets = topItem (built.menu, "MY PRESETS (1)");
    ASSERT_NE (favourites, nullptr);
    ASSERT_NE (myPresets, nullptr);
    EXPECT_TRUE (favourites->isTicked);
    ASSERT_NE (subItem (*myPresets, "Night"), nullptr);
    EXPECT_TRUE (subItem (*myPresets, "Night")->isTicked);
    EXPECT_NE (subItem (*myPresets, "Night")->image, nullptr);

    click (button ("presetNext"));
    const int current = processor.getCurrentProgram();
    built = editor->getPresetActions().buildMenu();

    // After the arrow moves to a factory preset, the tick moves from MY PRESETS to that preset's
    // category and item.
    EXPECT_FALSE (topItem (built.menu, "MY PRESETS (1)")->isTicked);
    const auto* category = topItem (built.menu, factoryPresets[(size_t) current].category);
    ASSERT_NE (category, nullptr);
    EXPECT_TRUE (category->isTicked);
    EXPECT_TRUE (subItem (*category, factoryPresets[(size_t) current].name)->isTicked);
}

TEST_P (PresetArrows, StepThroughTheFactoryPresetsOrTheFavouritesAlone)
{
    const auto& c = GetParam();
    // The "#onlyFavs=1" first line turns on favourites-only browsing. Each following line is one
    // favourite key.
    writeFavourites (juce::String (c.onlyFavourites ? "#onlyFavs=1\n" : "") + FavouritesStore::factoryKey (3) + "\n"
                     + FavouritesStore::factoryKey (10) + "\n");
    processor.loadFactoryPreset (c.from);
    openWindow();
    editor->selectLayer (2);
    // Resets uiLayer behind the editor's back. The check afterwards can then only pass if the
    // arrow bound the selected layer 2 again.
    processor.getParameterTree().state.setProperty ("uiLayer", 0, nullptr);

    click (button (c.arrow));

    EXPECT_EQ (processor.getCurrentProgram(), c.to);
    EXPECT_EQ (shownPresetName(), factoryPresets[(size_t) c.to].name);
    // The layer controls were bound to the selected layer again.
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("uiLayer"), 2);
}

INSTANTIATE_TEST_SUITE_P (Arrows, PresetArrows, ::testing::ValuesIn (arrowCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

// Replacing onClick routes the top SAVE button and both menu items through the hidden buttons. No
// opener runs, so nothing is recorded.
TEST_F (PresetWiring, SaveAndTheMenusSaveRunTheHiddenSaveButtonAndTheMenusLoadTheHiddenLoadButton)
{
    openWindow();
    std::vector<juce::String> actions;
    button ("savePreset").onClick = [&] { actions.push_back ("save"); };
    button ("loadPreset").onClick = [&] { actions.push_back ("load"); };

    click (button ("topSave"));
    chooseFromMenu ("Save preset...");
    chooseFromMenu ("Load preset from file...");

    EXPECT_EQ (actions, (std::vector<juce::String> { "save", "save", "load" }));
    EXPECT_TRUE (opened.empty());
}

TEST_F (PresetWiring, TheHiddenButtonsOpenTheDialogsForTheCurrentPreset)
{
    processor.loadFactoryPreset (12);
    openWindow();

    click (button ("savePreset"));
    // The menu save made after the userPresetName property changes carries "Night", while the
    // first save carried the factory preset's name.
    processor.getParameterTree().state.setProperty ("userPresetName", "Night", nullptr);
    chooseFromMenu ("Save preset...");
    click (button ("loadPreset"));

    EXPECT_EQ (opened, (std::vector<OpenedDialog> { { "save", factoryPresets[12].name, -1 }, { "save", "Night", -1 }, { "load", {}, -1 } }));
}

TEST_F (PresetWiring, ASavedPresetBecomesTheWindowsCurrentPreset)
{
    openWindow();
    click (button ("topSave"));
    ASSERT_EQ (contexts.size(), 1u);

    // The name has no extension. The third argument fails the test if it is called.
    handleSaveDialogResult (contexts[0], presetsFolder().getChildFile ("Night"), [] (const juce::File&, auto) { FAIL(); });

    EXPECT_EQ (status().getText(), "Saved Night");
    // A save reports for 90 units of the footer countdown.
    EXPECT_EQ (status().getCountdown(), 90);
    EXPECT_EQ (shownPresetName(), "Night");
    EXPECT_TRUE (topItem (editor->getPresetActions().buildMenu().menu, "MY PRESETS (1)")->isTicked);
}

TEST_F (PresetWiring, ALoadedPresetIsReportedAndTheSelectedLayersControlsBoundAgain)
{
    const auto file = presetsFolder().getChildFile ("Night.vlpreset");
    ASSERT_TRUE (processor.savePresetFile (file));
    openWindow();
    editor->selectLayer (2);
    chooseFromMenu ("Load preset from file...");
    ASSERT_EQ (contexts.size(), 1u);

    // Loading while layer 2 is selected keeps that layer selected and stored in uiLayer.
    handleLoadDialogResult (contexts[0], file);

    EXPECT_EQ (status().getText(), "Preset loaded");
    EXPECT_EQ (status().getCountdown(), 90);
    EXPECT_EQ (shownPresetName(), "Night");
    EXPECT_EQ (editor->getCurrentLayer(), 2);
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("uiLayer"), 2);
}

TEST_F (PresetWiring, TheImportGoesToTheLayerSelectedAtTheClick)
{
    const auto file = writeWav ("Deep Kick.wav");
    openWindow();
    click (button ("layer1"));

    // The import context keeps the layer selected at the click, index 1. The later switch to index
    // 2 must not redirect it.
    click (button ("importOneShot"));
    click (button ("layer2"));
    ASSERT_EQ (opened, (std::vector<OpenedDialog> { { "import", {}, 1 } }));

    handleImportDialogResult (contexts[0], opened[0].layer, file);

    EXPECT_TRUE (processor.hasUserSample (1));
    EXPECT_FALSE (processor.hasUserSample (2));
    // The message numbers the layer from one, so index 1 appears as "layer 2". Its countdown is
    // 150.
    EXPECT_EQ (status().getText(), "Imported Deep Kick.wav into layer 2");
    EXPECT_EQ (status().getCountdown(), 150);
    EXPECT_EQ (editor->getCurrentLayer(), 2);
}

TEST_F (PresetWiring, ResultsArrivingAfterTheWindowClosedDoNothing)
{
    const auto preset = presetsFolder().getChildFile ("Night.vlpreset");
    ASSERT_TRUE (processor.savePresetFile (preset));
    const auto wav = writeWav ("kick.wav");
    openWindow();
    click (button ("topSave"));
    click (button ("loadPreset"));
    click (button ("importOneShot"));
    ASSERT_EQ (contexts.size(), 3u);
    // The full state as XML, compared after the late results to show that none of them changed
    // anything.
    const auto before = processor.getParameterTree().copyState().toXmlString();

    closeEditor();
    handleSaveDialogResult (contexts[0], presetsFolder().getChildFile ("Late"), [] (const juce::File&, auto) { FAIL(); });
    handleLoadDialogResult (contexts[1], preset);
    handleImportDialogResult (contexts[2], 0, wav);

    EXPECT_FALSE (presetsFolder().getChildFile ("Late.vlpreset").exists());
    EXPECT_FALSE (processor.hasUserSample (0));
    EXPECT_EQ (processor.getParameterTree().copyState().toXmlString(), before);
}

TEST_F (PresetWiring, AMenuChoiceArrivingAfterTheWindowClosedDoesNothing)
{
    openWindow();
    click (button ("presetName"));
    // The item is pressed before the window closes, but the choice is handled after it. The
    // favourites-only flag must therefore stay off in the stored file.
    ASSERT_TRUE (pressMenuItem ("Arrows browse favourites only"));

    closeEditor();
    EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));

    EXPECT_FALSE (FavouritesStore (favouritesFile()).isOnlyFavourites());
}
