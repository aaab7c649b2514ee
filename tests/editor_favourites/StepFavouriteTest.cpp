/*
 * Checks how a favourites store steps from one factory preset index to the next or previous one.
 * It steps either through all presets or, when the flag is on, only through favourited factory
 * presets, wrapping at both ends. Each case writes the flag and keys as a file, then asks a fresh
 * store for a single step.
 */
#include "FavouritesFileFixture.h"

#include "FactoryPresets.h"

namespace
{
// keys and onlyFavourites make up the file; current, direction (+1 or -1) and expected are preset
// indices.
struct StepCase
{
    const char* name;
    std::vector<juce::String> keys;
    bool onlyFavourites;
    int current;
    int direction;
    int expected;
};

const juce::String fav3 = FavouritesStore::factoryKey (3);
const juce::String fav10 = FavouritesStore::factoryKey (10);

using StepFavourite = FavouritesFileFixture;

TEST_F (StepFavourite, StepsThroughFactoryPresetsOrTheirFavourites)
{
    // With favourites 3 and 10, stepping up from 5 lands on 10 and stepping up from 10 wraps to 3.
    // If no key names a factory favourite, every preset is stepped, including when only user keys
    // or keys in other letter case are present. 75 is the last preset here.
    const StepCase cases[] = {
        { "next favourite wraps", { fav3, fav10 }, true, 10, +1, 3 },
        { "previous favourite wraps", { fav3, fav10 }, true, 3, -1, 10 },
        { "from a non-favourite up", { fav3, fav10 }, true, 5, +1, 10 },
        { "from a non-favourite down", { fav3, fav10 }, true, 5, -1, 3 },
        { "from the first preset down", { fav3, fav10 }, true, 0, -1, 10 },
        { "from the last preset up", { fav3, fav10 }, true, 75, +1, 3 },
        { "a single favourite returns itself", { fav3 }, true, 3, +1, 3 },
        { "flag off ignores favourites", { fav3, fav10 }, false, 5, +1, 6 },
        { "flag off wraps below 0", { fav3 }, false, 0, -1, 75 },
        { "flag off wraps above 75", { fav3 }, false, 75, +1, 0 },
        { "no favourites: every preset", {}, true, 5, +1, 6 },
        { "no favourites wraps", {}, true, 0, -1, 75 },
        { "only user favourites: every preset",
          { FavouritesStore::userKey (factoryPresets[3].name), "user:My Kick" }, true, 5, +1, 6 },
        { "a key in other letter case is not a favourite", { fav3.replace ("factory:", "Factory:") }, true, 5, +1, 6 },
    };

    for (const auto& c : cases)
    {
        std::string text = c.onlyFavourites ? "#onlyFavs=1\r\n" : "";

        for (const auto& key : c.keys)
            text += (key + "\r\n").toStdString();

        writeRaw (text);
        FavouritesStore store (file);
        EXPECT_EQ (store.stepFavourite (c.current, numFactoryPresets, c.direction), c.expected) << c.name;
    }
}

// A preset count of zero or below gives index 0, whatever the current index or direction.
TEST_F (StepFavourite, NoPresetsGivesIndexZero)
{
    writeRaw ("#onlyFavs=1\r\n" + (fav3 + "\r\n").toStdString());
    FavouritesStore store (file);

    EXPECT_EQ (store.stepFavourite (5, 0, +1), 0);
    EXPECT_EQ (store.stepFavourite (5, -3, -1), 0);
}

// With the flag off, one step up from 5 gives 6. Once another store turns the flag on, the same
// call wraps past 75 to favourite 3.
TEST_F (StepFavourite, SeesAnotherInstancesFlagChange)
{
    writeRaw ((fav3 + "\r\n").toStdString());
    FavouritesStore store (file), other (file);
    ASSERT_EQ (store.stepFavourite (5, numFactoryPresets, +1), 6);

    ASSERT_TRUE (other.toggleOnlyFavourites());
    EXPECT_EQ (store.stepFavourite (5, numFactoryPresets, +1), 3);
}
} // namespace
