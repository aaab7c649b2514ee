/*
 * Drives FavouritesStore into failures: a folder that cannot be made, a read-only folder, content
 * that cannot be read, a folder in place of the file, and a file without read permission. In each
 * case, changes must report failure, the keys and only-favourites flag in memory must stay
 * unchanged, and the file's bytes must be left as they were. The fixture supplies the file path, a
 * temporary home, raw byte reads and writes, and the store's keys.
 */
#include "FavouritesFileFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Keys = std::vector<juce::String>;
using Change = FavouritesStore::Change;

using FavouritesFailures = FavouritesFileFixture;

TEST_F (FavouritesFailures, AFailedWriteIsReportedAndNotKept)
{
    // The folder the file belongs in cannot be made: a regular file has its name.
    const auto blocker = home.folder().getChildFile ("blocker");
    writeRaw (blocker, "not a folder");
    FavouritesStore store (blocker.getChildFile ("favorites.txt"));

    EXPECT_EQ (store.toggle ("user:a"), Change::failed);
    EXPECT_FALSE (store.contains ("user:a"));
    EXPECT_FALSE (store.toggleOnlyFavourites());
    EXPECT_FALSE (store.isOnlyFavourites());
}

TEST_F (FavouritesFailures, AReadOnlyFolderFailsAndKeepsTheFile)
{
    // Root is not held back by permission bits, so this case cannot fail for root and is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";

    writeRaw ("user:a\r\n");
    const auto folder = file.getParentDirectory();
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);

    FavouritesStore store (file);
    const auto toggled = store.toggle ("user:b");
    const auto flagToggled = store.toggleOnlyFavourites();
    // The folder's permissions are restored before any expectation, so the temporary folder can
    // still be cleaned up when a check fails.
    chmod (folder.getFullPathName().toRawUTF8(), 0755);

    EXPECT_EQ (toggled, Change::failed);
    EXPECT_FALSE (flagToggled);
    EXPECT_EQ (keysOf (store), (Keys { "user:a" }));
    EXPECT_FALSE (store.isOnlyFavourites());
    EXPECT_EQ (readRaw(), "user:a\r\n");
}

struct UnreadableCase
{
    const char* name;
    std::string bytes;
};

std::string oversizedFile()
{
    std::string text = "user:a\r\n#";
    // The file is 9 + maxFileBytes + 2 bytes, so it is past the limit by any count.
    text.append ((size_t) FavouritesStore::maxFileBytes, 'x');
    return text + "\r\n";
}

TEST_F (FavouritesFailures, AnUnreadableFileIsNeverOverwritten)
{
    const UnreadableCase cases[] = {
        { "larger than the size limit", oversizedFile() },
        { "not UTF-8", "user:\xff\xfe\r\n" },
        { "holding a zero byte", std::string ("user:a\0user:b\r\n", 15) },
    };

    for (const auto& c : cases)
    {
        writeRaw (c.bytes);
        FavouritesStore store (file);

        EXPECT_TRUE (store.getKeys().isEmpty()) << c.name;
        EXPECT_EQ (store.toggle ("user:b"), Change::failed) << c.name;
        EXPECT_FALSE (store.toggleOnlyFavourites()) << c.name;
        EXPECT_TRUE (readRaw() == c.bytes) << c.name;

        // Once the file is readable again, changes go through.
        writeRaw ("user:a\r\n");
        EXPECT_EQ (store.toggle ("user:b"), Change::added) << c.name;
        EXPECT_EQ (readRaw(), "user:a\r\nuser:b\r\n") << c.name;
    }
}

TEST_F (FavouritesFailures, AFileAtTheSizeLimitIsStillRead)
{
    std::string text = "user:a\r\n#";
    // Subtracting the 9 bytes already in the text and the 2 of the closing line ending makes the
    // file exactly maxFileBytes long.
    text.append ((size_t) FavouritesStore::maxFileBytes - text.size() - 2, 'x');
    writeRaw (text + "\r\n");
    ASSERT_EQ (file.getSize(), FavouritesStore::maxFileBytes);

    FavouritesStore store (file);
    EXPECT_EQ (keysOf (store), (Keys { "user:a" }));
}

TEST_F (FavouritesFailures, AFolderInPlaceOfTheFileStaysAndFailsEveryChange)
{
    ASSERT_TRUE (file.createDirectory().wasOk());
    FavouritesStore store (file);

    EXPECT_EQ (store.toggle ("user:a"), Change::failed);
    EXPECT_FALSE (store.toggleOnlyFavourites());
    EXPECT_TRUE (file.isDirectory());
}

TEST_F (FavouritesFailures, AFileWithoutReadPermissionIsNotOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";

    writeRaw ("user:a\r\n");
    // Mode 0200 leaves the owner only write permission, so the file can be written but not read.
    ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0200), 0);

    FavouritesStore store (file);
    const auto toggled = store.toggle ("user:b");
    chmod (file.getFullPathName().toRawUTF8(), 0644);

    EXPECT_EQ (toggled, Change::failed);
    EXPECT_EQ (readRaw(), "user:a\r\n");
}
} // namespace
