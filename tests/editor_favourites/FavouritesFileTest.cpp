/*
 * Checks how a favourites store reads and writes its file: which line layouts it accepts, the form
 * it writes back, which keys it refuses, and how two stores or a hand edit sharing one file see
 * each other's changes. Each test writes raw bytes through the fixture, builds a store on that
 * file and compares the store's keys, its flag or the file's exact bytes with what is expected.
 * SameStampRewrite forces a rewrite that neither the file's modification time nor its size
 * reveals, and checks that later toggles still keep the other writer's change.
 */
#include "FavouritesFileFixture.h"

namespace
{
using Keys = std::vector<juce::String>;
using Change = FavouritesStore::Change;

// One file text, with the keys in order and the flag a store should read from it; name labels each
// failure.
struct ReadCase
{
    const char* name;
    std::string text;
    Keys keys;
    bool onlyFavourites;
};

using FavouritesFormat = FavouritesFileFixture;

TEST_F (FavouritesFormat, ReadsKeysAndTheFlagFromAnyLineLayout)
{
    // Blank-padded duplicates collapse into one key and a byte-order mark is dropped. The flag is
    // only on for the exact spelling "#onlyFavs=1", and blanks around that line are allowed;
    // neither a different letter case nor a value of 0 turns it on.
    const ReadCase cases[] = {
        { "duplicates trimmed, comment, empty line, flag last",
          "factory:INIT\n  factory:INIT \t\n# a comment\n\n#onlyFavs=1", { "factory:INIT" }, true },
        { "LF, CR and CR LF line ends", "user:a\ruser:b\nuser:c\r\nuser:d", { "user:a", "user:b", "user:c", "user:d" }, false },
        { "flag in other case or set to 0", "#OnlyFavs=1\r\n#onlyFavs=0\r\nuser:x\r\n", { "user:x" }, false },
        { "flag line with surrounding blanks", "  #onlyFavs=1  \r\n", {}, true },
        { "keys keep their letter case", "Factory:INIT\r\nfactory:INIT\r\n", { "Factory:INIT", "factory:INIT" }, false },
        { "byte-order mark from a hand edit", "\xEF\xBB\xBFuser:a\r\n", { "user:a" }, false },
        { "empty file", "", {}, false },
    };

    for (const auto& c : cases)
    {
        writeRaw (c.text);
        FavouritesStore store (file);
        EXPECT_EQ (keysOf (store), c.keys) << c.name;
        EXPECT_EQ (store.isOnlyFavourites(), c.onlyFavourites) << c.name;
    }
}

// Adding and then removing a key forces a rewrite. The rewrite drops the comment, the empty line
// and the duplicate, puts the flag line first and ends every line with CR LF.
TEST_F (FavouritesFormat, WritesTheFlagFirstAndEveryLineEndedByCrLf)
{
    writeRaw ("factory:INIT\n  factory:INIT  \n# comment\n\n#onlyFavs=1");
    FavouritesStore store (file);

    EXPECT_EQ (store.toggle ("user:new"), Change::added);
    EXPECT_EQ (store.toggle ("user:new"), Change::removed);

    EXPECT_EQ (readRaw(), "#onlyFavs=1\r\nfactory:INIT\r\n");
}

// factoryKey (0) is "factory:INIT", so the capitalised hand-written key stays distinct, and the
// new key is appended after it.
TEST_F (FavouritesFormat, KeysAreCaseSensitive)
{
    writeRaw ("Factory:INIT\r\n");
    FavouritesStore store (file);

    EXPECT_FALSE (store.contains (FavouritesStore::factoryKey (0)));
    EXPECT_EQ (store.toggle (FavouritesStore::factoryKey (0)), Change::added);
    EXPECT_EQ (readRaw(), "Factory:INIT\r\nfactory:INIT\r\n");
}

// Removing and re-adding a key puts it last in both the store and the file. A key added and then
// removed leaves the earlier bytes unchanged.
TEST_F (FavouritesFormat, ReaddingMovesAKeyToTheEndAndAddingThenRemovingChangesNothing)
{
    writeRaw ("user:a\r\nuser:b\r\nuser:c\r\n");
    FavouritesStore store (file);

    EXPECT_EQ (store.toggle ("user:a"), Change::removed);
    EXPECT_EQ (store.toggle ("user:a"), Change::added);
    EXPECT_EQ (keysOf (store), (Keys { "user:b", "user:c", "user:a" }));

    EXPECT_EQ (store.toggle ("user:d"), Change::added);
    EXPECT_EQ (store.toggle ("user:d"), Change::removed);
    EXPECT_EQ (readRaw(), "user:b\r\nuser:c\r\nuser:a\r\n");
}

// Factory keys come from a preset index and user keys from a trimmed name. Indices -1 and 76 lie
// outside the factory range and give an empty string.
TEST_F (FavouritesFormat, FactoryAndUserPresetsOfOneNameAreSeparateFavourites)
{
    EXPECT_EQ (FavouritesStore::factoryKey (0), "factory:INIT");
    EXPECT_EQ (FavouritesStore::userKey ("  INIT \t"), "user:INIT");
    EXPECT_EQ (FavouritesStore::factoryKey (-1), juce::String());
    EXPECT_EQ (FavouritesStore::factoryKey (76), juce::String());

    FavouritesStore store (file);
    ASSERT_EQ (store.toggle (FavouritesStore::userKey ("INIT")), Change::added);

    EXPECT_TRUE (store.contains ("user:INIT"));
    EXPECT_FALSE (store.contains ("factory:INIT"));
}

// A store built without a file uses favorites.txt under the temporary home's configuration folder.
// Before any change the file need not exist: the store reads as empty with the flag off.
TEST_F (FavouritesFormat, TheDefaultFileLivesInTheUserApplicationDataFolder)
{
    FavouritesStore store;
    const auto expected = home.configFolder().getChildFile ("Orvane Audio/Velunder/favorites.txt");

    EXPECT_EQ (store.getFile(), expected);
    EXPECT_TRUE (store.getKeys().isEmpty());
    EXPECT_FALSE (store.isOnlyFavourites());

    // The first change creates the missing folders.
    EXPECT_EQ (store.toggle ("user:first"), Change::added);
    EXPECT_TRUE (expected.existsAsFile());
}

// Each refused key holds a line break, is empty, has a blank at one end, or begins with '#', so it
// would read back differently, as a comment, or as the flag. toggle reports failed and leaves both
// the file and the keys untouched.
TEST_F (FavouritesFormat, RefusesKeysThatWouldNotReadBackAsThemselves)
{
    writeRaw ("user:a\r\n");
    FavouritesStore store (file);

    const char* refused[] = { "user:a\r\nuser:b", "user:a\n", "user:\rx", "", " user:a", "user:a ", "#onlyFavs=1", "#user:a" };

    for (const auto* key : refused)
    {
        EXPECT_EQ (store.toggle (key), Change::failed) << juce::String (key).quoted();
        EXPECT_EQ (readRaw(), "user:a\r\n") << juce::String (key).quoted();
        EXPECT_EQ (keysOf (store), (Keys { "user:a" }));
    }
}

using FavouritesSharing = FavouritesFileFixture;

// Neither store is told of the other's write; the next query on either store must already reflect
// it.
TEST_F (FavouritesSharing, AnotherInstancesWriteIsSeenAtTheNextLook)
{
    FavouritesStore first (file), second (file);

    ASSERT_EQ (first.toggle ("user:a"), Change::added);
    EXPECT_TRUE (second.contains ("user:a"));

    ASSERT_TRUE (second.toggleOnlyFavourites());
    EXPECT_TRUE (first.isOnlyFavourites());

    ASSERT_EQ (second.toggle ("user:a"), Change::removed);
    EXPECT_FALSE (first.contains ("user:a"));
}

TEST_F (FavouritesSharing, AHandEditIsSeenOnceTheFileChanged)
{
    FavouritesStore store (file);
    ASSERT_EQ (store.toggle ("user:a"), Change::added);

    writeRaw ("user:hand\r\n");
    // Moving the stamp five seconds on makes the hand edit differ from the store's own write in
    // modification time as well as content.
    file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::seconds (5));

    EXPECT_TRUE (store.contains ("user:hand"));
    EXPECT_FALSE (store.contains ("user:a"));
}

/** Another instance rewrites the file within the same second and with the same size, so nothing
    about the file's stamp tells the first store that it changed. */
class SameStampRewrite : public FavouritesFileFixture
{
protected:
    // Records the stamp after the first store has opened the file, lets a second store swap user:a
    // for user:b, then puts the stamp back. Both contents are eight bytes, so size and stamp match
    // what the first store last saw.
    void SetUp() override
    {
        writeRaw ("user:a\r\n");
        first = std::make_unique<FavouritesStore> (file);
        const auto stamp = file.getLastModificationTime();

        FavouritesStore second (file);
        ASSERT_EQ (second.toggle ("user:a"), Change::removed);
        ASSERT_EQ (second.toggle ("user:b"), Change::added);
        ASSERT_TRUE (file.setLastModificationTime (stamp));
        ASSERT_EQ (readRaw(), "user:b\r\n");
    }

    // Built in SetUp, so it holds the file's state from before the second store's rewrite.
    std::unique_ptr<FavouritesStore> first;
};

// The first store must write onto the file's current contents, user:b, rather than its own copy
// holding user:a.
TEST_F (SameStampRewrite, ToggleKeepsTheOtherInstancesChange)
{
    EXPECT_EQ (first->toggle ("user:c"), Change::added);
    EXPECT_EQ (readRaw(), "user:b\r\nuser:c\r\n");
}

// The same holds for the flag: turning it on writes the flag line first and keeps user:b.
TEST_F (SameStampRewrite, FlagToggleKeepsTheOtherInstancesChange)
{
    EXPECT_TRUE (first->toggleOnlyFavourites());
    EXPECT_EQ (readRaw(), "#onlyFavs=1\r\nuser:b\r\n");
}
} // namespace
