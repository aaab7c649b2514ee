/*
 * Parameterised tests for the preset arrows. Each case writes a favourites file, loads a factory
 * preset and marks a user preset as loaded. It then steps once in the case's direction. The test
 * checks that the arrows land on the expected factory preset, drop the user preset name, open
 * exactly one undo step and rebind the layer controls once.
 */
#include "MenuFixture.h"

namespace
{
// One arrow press: which factory indices are favourites, whether a user favourite is listed,
// whether the only-favourites flag is set, and the expected move from `from` by `direction` to
// `to`.
struct StepCase
{
    const char* name;
    std::vector<int> factoryFavourites;
    bool userFavourite;
    bool onlyFavourites;
    int from;
    int direction;
    int to;
};

// Lets googletest print a case by its name instead of dumping its bytes.
void PrintTo (const StepCase& c, std::ostream* os) { *os << c.name; }

// The cases treat 75 as the last factory index and 0 as the first, so wrapping in either direction
// crosses between them.
const StepCase stepCases[] {
    { "nextFromTheLastWrapsToTheFirst", {}, false, false, 75, 1, 0 },
    { "previousFromTheFirstWrapsToTheLast", {}, false, false, 0, -1, 75 },
    { "nextSkipsNothingWithoutTheFlag", { 3, 10 }, false, false, 10, 1, 11 },
    { "withTheFlagButNoFavouritesEveryPresetCounts", {}, false, true, 75, 1, 0 },
    { "userFavouritesAloneDoNotRestrict", {}, true, true, 4, 1, 5 },
    { "nextFromTheLastFavouriteWrapsToTheFirst", { 3, 10 }, false, true, 10, 1, 3 },
    { "previousFromTheFirstFavouriteWrapsToTheLast", { 3, 10 }, false, true, 3, -1, 10 },
    { "nextFromANonFavouriteGoesToTheNextFavourite", { 3, 10 }, false, true, 5, 1, 10 },
    { "favouritesAtBothEndsNext", { 0, 75 }, false, true, 75, 1, 0 },
    { "favouritesAtBothEndsPrevious", { 0, 75 }, false, true, 0, -1, 75 },
    { "aSingleFavouriteStepsToItself", { 7 }, false, true, 7, 1, 7 },
};

class PresetStep : public MenuFixture,
                   public ::testing::WithParamInterface<StepCase>
{
};
} // namespace

TEST_P (PresetStep, AppliesTheFactoryPresetTheArrowLeadsTo)
{
    const auto& c = GetParam();
    // The flag line is written only when the case asks for it; otherwise the file starts directly
    // with the favourite keys.
    juce::String text (c.onlyFavourites ? "#onlyFavs=1\n" : "");

    for (auto index : c.factoryFavourites)
        text << FavouritesStore::factoryKey (index) << "\n";

    if (c.userFavourite)
        text << "user:Mine\n";

    writeFavourites (text);
    processor.loadFactoryPreset (c.from);
    // The arrows step from the factory preset last applied, also while a user preset is loaded.
    processor.getParameterTree().state.setProperty ("userPresetName", "Mine", nullptr);

    // A single step; the counters checked below would read more than 1 if the step opened several
    // undo steps or rebinds.
    stepPreset (context(), favourites, c.direction);

    EXPECT_EQ (processor.getCurrentProgram(), c.to);
    // Landing on a factory preset must clear the user preset name set just above, even when the
    // step wraps or skips.
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("userPresetName"));
    EXPECT_EQ (undoSteps, 1);
    EXPECT_EQ (rebinds, 1);
}

// Each instance is named after its case, so a failure report shows which arrow rule broke.
INSTANTIATE_TEST_SUITE_P (Arrows, PresetStep, ::testing::ValuesIn (stepCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });
