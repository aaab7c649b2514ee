/*
 * Tests decodePresetMenuResult and performPresetMenuAction. The parameter table maps menu ids to
 * actions: 1 to 76 give factory presets at id minus one, 9001 to 9003 save, load and open the
 * presets folder, and 9999 toggles favourites-only. Ids from 10001 index the given user files,
 * while 0, negatives, the gaps and ids past the last file decode to none. The MenuAction fixture
 * then performs each kind against the window context, the favourites store, a FolderOpener and
 * PresetFileCommands whose callbacks only record their names, checking parameter values, undo
 * steps, rebinds and messages.
 */
#include "FakeOpener.h"
#include "MenuFixture.h"

namespace
{
using Kind = PresetMenuAction::Kind;

struct DecodeCase
{
    int id;
    Kind kind;
    int factoryIndex;
    int fileIndex;
};

// Prints only the id, which names each parameterised case in failure output.
void PrintTo (const DecodeCase& c, std::ostream* os) { *os << "id " << c.id; }

// Boundary ids around each range: 77 just past the last factory preset, 9000 and 9004 on either
// side of the file commands, 10000 below the first user file, and 10003 one past the two files
// supplied.
const DecodeCase decodeCases[] {
    { 0, Kind::none, -1, -1 },
    { -1, Kind::none, -1, -1 },
    { 1, Kind::factoryPreset, 0, -1 },
    { 76, Kind::factoryPreset, 75, -1 },
    { 77, Kind::none, -1, -1 },
    { 9000, Kind::none, -1, -1 },
    { 9001, Kind::savePreset, -1, -1 },
    { 9002, Kind::loadPreset, -1, -1 },
    { 9003, Kind::openPresetsFolder, -1, -1 },
    { 9004, Kind::none, -1, -1 },
    { 9999, Kind::toggleOnlyFavourites, -1, -1 },
    { 10000, Kind::none, -1, -1 },
    { 10001, Kind::userPreset, -1, 0 },
    { 10002, Kind::userPreset, -1, 1 },
    { 10003, Kind::none, -1, -1 },
};

class Decode : public ::testing::TestWithParam<DecodeCase>
{
};

class MenuAction : public MenuFixture
{
protected:
    void perform (const PresetMenuAction& action)
    {
        // Runs with the live context; DoesNothingOnceTheWindowIsGone calls performPresetMenuAction
        // directly with a context saved before closing.
        performPresetMenuAction (action, context(), favourites, opener, fileCommands);
    }

    FolderOpener opener;
    std::vector<juce::String> commandsRun;
    // Each callback only appends its name, so the test sees which window command ran and in what
    // order.
    PresetFileCommands fileCommands { [this] { commandsRun.push_back ("save"); }, [this] { commandsRun.push_back ("load"); } };
};
} // namespace

TEST_P (Decode, GivesTheActionOfTheChosenId)
{
    const auto& c = GetParam();
    const juce::Array<juce::File> files { juce::File ("/presets/a.vlpreset"), juce::File ("/presets/b.vlpreset") };

    const auto action = decodePresetMenuResult (c.id, files);

    EXPECT_EQ (action.kind, c.kind);
    EXPECT_EQ (action.factoryIndex, c.factoryIndex);
    // Indexes the same files array passed to the decoder, so a user id resolves to the file at id
    // minus 10001.
    EXPECT_EQ (action.file, c.fileIndex >= 0 ? files[c.fileIndex] : juce::File());
}

INSTANTIATE_TEST_SUITE_P (Ids, Decode, ::testing::ValuesIn (decodeCases));

TEST_F (MenuAction, FactoryPresetIsAppliedAndTheLayerControlsBoundAgain)
{
    setPlain ("shadow", 3.0f);
    // The second field is the factory index. The action is expected to select program 12, apply
    // its shadow value and leave one undo step.
    perform ({ Kind::factoryPreset, 12 });

    EXPECT_EQ (processor.getCurrentProgram(), 12);
    EXPECT_FLOAT_EQ (plain ("shadow"), factoryPresets[12].shadow);
    EXPECT_EQ (undoSteps, 1);
    EXPECT_EQ (rebinds, 1);
    EXPECT_TRUE (messages.empty());
}

TEST_F (MenuAction, UserPresetIsLoadedWithoutAMessage)
{
    setPlain ("shadow", 21.0f);
    const auto file = userPreset ("Mine.vlpreset");
    // The file holds 21; moving to 60 first makes the restored value visible.
    setPlain ("shadow", 60.0f);

    perform ({ Kind::userPreset, -1, file });

    EXPECT_FLOAT_EQ (plain ("shadow"), 21.0f);
    EXPECT_EQ (userPresetName(), "Mine");
    EXPECT_TRUE (messages.empty());
    EXPECT_EQ (undoSteps, 1);
    EXPECT_EQ (rebinds, 1);
}

TEST_F (MenuAction, UserPresetThatCannotBeLoadedIsReportedAndChangesNothing)
{
    const auto file = presetsFolder().getChildFile ("Broken.vlpreset");
    file.getParentDirectory().createDirectory();
    // Well-formed XML that is not a state the processor saved; the load must refuse it and leave
    // shadow at 60.
    file.replaceWithText ("<NotAState/>");
    setPlain ("shadow", 60.0f);

    perform ({ Kind::userPreset, -1, file });

    EXPECT_FLOAT_EQ (plain ("shadow"), 60.0f);
    EXPECT_EQ (messages, (std::vector<Message> { { "Preset could not be loaded", 90 } }));
    EXPECT_EQ (rebinds, 1);
}

TEST_F (MenuAction, OnlyFavouritesSwitchFlipsTheFlagInTheFile)
{
    perform ({ Kind::toggleOnlyFavourites });
    // A fresh FavouritesStore on the same path reads the flag from disk, proving the toggle was
    // written and not only held in memory.
    EXPECT_TRUE (FavouritesStore (favouritesFile).isOnlyFavourites());

    perform ({ Kind::toggleOnlyFavourites });
    EXPECT_FALSE (FavouritesStore (favouritesFile).isOnlyFavourites());
    EXPECT_TRUE (messages.empty());
}

TEST_F (MenuAction, FileCommandsRunTheWindowsSaveAndLoad)
{
    perform ({ Kind::savePreset });
    perform ({ Kind::loadPreset });

    EXPECT_EQ (commandsRun, (std::vector<juce::String> { "save", "load" }));
    EXPECT_EQ (undoSteps, 0);
    EXPECT_TRUE (messages.empty());
}

TEST_F (MenuAction, OpenFolderCreatesThePresetsFolderAndShowsIt)
{
    FakeOpener fake (home.folder());

    perform ({ Kind::openPresetsFolder });

    EXPECT_TRUE (presetsFolder().isDirectory());
    // The opener must receive exactly one argument, the presets folder path, after the action has
    // created that folder.
    EXPECT_EQ (fake.argumentsOnceRun().joinIntoString ("|"), presetsFolder().getFullPathName());
    EXPECT_TRUE (messages.empty());
}

TEST_F (MenuAction, OpenFolderSaysSoWhenNoFileBrowserCouldBeStarted)
{
    FakeOpener fake (home.folder(), "exit 4");

    perform ({ Kind::openPresetsFolder });
    fake.argumentsOnceRun();

    // The failure message arrives later, so the message loop runs in 10 ms steps, up to 200 times,
    // until a message shows up.
    for (int i = 0; i < 200 && messages.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (messages, (std::vector<Message> { { "The presets folder could not be opened", 90 } }));
}

TEST_F (MenuAction, OnlyFavouritesSwitchThatCannotBeSavedSaysSo)
{
    // A folder stands where the favourites file belongs.
    ASSERT_TRUE (favouritesFile.createDirectory().wasOk());

    perform ({ Kind::toggleOnlyFavourites });

    // The in-memory flag stays off when the write fails, so the store and the file still agree.
    EXPECT_FALSE (favourites.isOnlyFavourites());
    EXPECT_EQ (messages, (std::vector<Message> { { "Favourites could not be saved", 60 } }));
}

TEST_F (MenuAction, DoesNothingOnceTheWindowIsGone)
{
    const auto file = userPreset ("Mine.vlpreset");
    const auto program = processor.getCurrentProgram();
    const auto saved = context();
    closeWindow();

    // Every kind except openPresetsFolder is tried with the stale context. None may change the
    // program, load a file, flip the flag, run a command, or add undo steps or rebinds.
    for (const auto& action : { PresetMenuAction { Kind::factoryPreset, 12 }, PresetMenuAction { Kind::userPreset, -1, file },
                                PresetMenuAction { Kind::toggleOnlyFavourites }, PresetMenuAction { Kind::savePreset },
                                PresetMenuAction { Kind::loadPreset } })
        performPresetMenuAction (action, saved, favourites, opener, fileCommands);

    EXPECT_EQ (processor.getCurrentProgram(), program);
    EXPECT_TRUE (face.loadedFiles.empty());
    EXPECT_FALSE (favourites.isOnlyFavourites());
    EXPECT_TRUE (commandsRun.empty());
    EXPECT_EQ (undoSteps, 0);
    EXPECT_EQ (rebinds, 0);
}
