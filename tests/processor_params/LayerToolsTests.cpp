/*
 * Tests two layer tools. convertToLayerMode folds each layer's octave into its transpose and turns
 * layerMode on. randomiseLayer redraws a layer's shaping values, and in full mode also its sound
 * and character; in subtle mode it nudges shaping values only. Each test takes normalisedValues,
 * runs a tool, and checks with changedSince and isSubset that only permitted identifiers moved.
 * Undo tests start a clean history, run the tool as one command, and check that a single undo
 * restores every value within undoTolerance and leaves nothing more to undo.
 */
#include "ParameterLayout.h"
#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Layers are numbered from 1 here, giving for example "l2tex", while randomiseLayer takes a
// 0-based index.
juce::String layerId (int layer, const char* suffix)
{
    return "l" + juce::String (layer) + suffix;
}

/** The identifiers a randomisation of `layer` (1..3) may change. */
std::set<juce::String> randomisedIds (int layer, bool subtle)
{
    // Shaping suffixes are always allowed; sound and character only when the randomisation is not
    // subtle.
    std::set<juce::String> ids;

    for (const auto& suffix : shapingSuffixes)
        ids.insert (layerId (layer, suffix.toRawUTF8()));

    if (! subtle)
    {
        ids.insert (layerId (layer, "tex"));
        ids.insert (layerId (layer, "character"));
    }

    return ids;
}
} // namespace

class LayerToolsTest : public ProcessorFixture
{
protected:
    /** Undo restores values through their plain form, which may differ in the last bit. */
    static constexpr float undoTolerance = 1.0e-6f;

    /** Identifiers of the parameters whose normalised values moved more than `tolerance` from `before`. */
    std::set<juce::String> changedSince (const std::vector<float>& before, float tolerance = 0.0f)
    {
        std::set<juce::String> changed;
        const auto& params = processor.getParameters();

        // before must list values in getParameters order, as normalisedValues is used here; the
        // default tolerance of 0 counts any difference.
        for (int i = 0; i < params.size(); ++i)
            if (std::abs (params[i]->getValue() - before[(size_t) i]) > tolerance)
                changed.insert (dynamic_cast<juce::RangedAudioParameter*> (params[i])->paramID);

        return changed;
    }

    static bool isSubset (const std::set<juce::String>& subset, const std::set<juce::String>& set)
    {
        // std::includes needs both ranges sorted, which std::set guarantees, and an empty subset
        // always passes.
        return std::includes (set.begin(), set.end(), subset.begin(), subset.end());
    }

    void setOctaveAndTranspose (int layer, float octave, float transpose)
    {
        setPlain (layerId (layer, "oct"), octave);
        setPlain (layerId (layer, "transpose"), transpose);
    }
};

//==============================================================================
TEST_F (LayerToolsTest, ConversionFoldsOctavesIntoClampedTransposes)
{
    // layerMode off is the older state form that the conversion acts on.
    setPlain ("layerMode", 0.0f);
    setOctaveAndTranspose (1, 2.0f, 20.0f);
    setOctaveAndTranspose (2, -2.0f, -5.0f);
    setOctaveAndTranspose (3, 1.0f, -3.0f);

    processor.convertToLayerMode();

    // Each transpose is octave × 12 plus transpose, clamped to ±24: 24 + 20 = 44 gives 24, -24 - 5
    // = -29 gives -24, and 12 - 3 = 9.
    const float expectedTransposes[] { 24.0f, -24.0f, 9.0f };

    for (int layer = 1; layer <= 3; ++layer)
    {
        EXPECT_EQ (plain (layerId (layer, "transpose")), expectedTransposes[layer - 1]) << "layer " << layer;
        EXPECT_EQ (plain (layerId (layer, "oct")), 0.0f) << "layer " << layer;
    }

    EXPECT_EQ (plain ("layerMode"), 1.0f);
}

TEST_F (LayerToolsTest, ConversionChangesNothingWhenLayerModeIsOn)
{
    // With layerMode already on, nothing moves, even with nonzero octaves.
    setPlain ("layerMode", 1.0f);
    setOctaveAndTranspose (1, 2.0f, 20.0f);
    setOctaveAndTranspose (3, -1.0f, 4.0f);
    const auto before = normalisedValues();

    processor.convertToLayerMode();

    EXPECT_TRUE (changedSince (before).empty());
}

TEST_F (LayerToolsTest, ConversionTouchesOnlyOctavesTransposesAndLayerMode)
{
    setPlain ("layerMode", 0.0f);
    setOctaveAndTranspose (2, 1.0f, 0.0f);
    const auto before = normalisedValues();

    processor.convertToLayerMode();

    const std::set<juce::String> allowed { "layerMode", "l1oct", "l2oct", "l3oct", "l1transpose", "l2transpose", "l3transpose" };
    EXPECT_TRUE (isSubset (changedSince (before), allowed));
    // Octave 1 with transpose 0 folds to 12.
    EXPECT_EQ (plain ("l2transpose"), 12.0f);
}

TEST_F (LayerToolsTest, ConversionJoinsTheCallersUndoStep)
{
    setPlain ("layerMode", 0.0f);
    setOctaveAndTranspose (1, -1.0f, 7.0f);
    setPlain ("l1level", 20.0f);
    // The history is cleaned after setup, so undo cannot reach the setup edits.
    startCleanHistory();
    const auto before = normalisedValues();

    // The conversion runs inside a command the caller opened, next to an l1level edit, and one
    // undo must revert both.
    processor.getEditHistory().beginCommand();
    setPlain ("l1level", 90.0f);
    processor.convertToLayerMode();
    processor.getEditHistory().endCommand();

    ASSERT_TRUE (processor.getEditHistory().undo());
    EXPECT_TRUE (changedSince (before, undoTolerance).empty());
    EXPECT_FALSE (processor.getEditHistory().canUndo());
}

//==============================================================================
TEST_F (LayerToolsTest, FullRandomisationDrawsShapingAwayFromTheEndsAndWholeChoices)
{
    setPlain ("layerMode", 1.0f);
    std::set<int> sounds, characters;

    for (int run = 0; run < 300; ++run)
    {
        // Cycles through layers 1 to 3; randomiseLayer takes layer - 1.
        const int layer = run % 3 + 1;
        const auto before = normalisedValues();
        processor.randomiseLayer (false, layer - 1);

        EXPECT_TRUE (isSubset (changedSince (before), randomisedIds (layer, false))) << "run " << run;

        for (const auto& suffix : shapingSuffixes)
        {
            const float value = normalised (layerId (layer, suffix.toRawUTF8()));
            // Fully drawn shaping values must land in [0.1, 0.9) normalised.
            EXPECT_GE (value, 0.1f) << suffix;
            EXPECT_LT (value, 0.9f) << suffix;
        }

        const float sound = plain (layerId (layer, "tex"));
        const float character = plain (layerId (layer, "character"));
        EXPECT_EQ (sound, std::round (sound));
        EXPECT_EQ (character, std::round (character));
        sounds.insert ((int) sound);
        characters.insert ((int) character);
    }

    // Over 300 runs, 100 per layer, all three characters must appear, and more than 100 of the
    // sounds in 0..175.
    EXPECT_EQ (characters, (std::set<int> { 0, 1, 2 }));
    EXPECT_GT (sounds.size(), 100u);
    EXPECT_GE (*sounds.begin(), 0);
    EXPECT_LE (*sounds.rbegin(), 175);
}

TEST_F (LayerToolsTest, FullRandomisationChangesEveryShapingValue)
{
    setPlain ("layerMode", 1.0f);
    const auto before = normalisedValues();

    // Index 1 is layer 2; a single full draw must move every one of its shaping values.
    processor.randomiseLayer (false, 1);

    const auto changed = changedSince (before);

    for (const auto& suffix : shapingSuffixes)
        EXPECT_EQ (changed.count (layerId (2, suffix.toRawUTF8())), 1u) << suffix;
}

TEST_F (LayerToolsTest, SubtleRandomisationVariesShapingByAtMostEightHundredths)
{
    setPlain ("layerMode", 1.0f);
    int moved = 0;

    for (int run = 0; run < 200; ++run)
    {
        const auto before = normalisedValues();
        // Index 2 is layer 3, and a subtle run may change its shaping values only.
        processor.randomiseLayer (true, 2);

        EXPECT_TRUE (isSubset (changedSince (before), randomisedIds (3, true))) << "run " << run;

        for (const auto& suffix : shapingSuffixes)
        {
            const auto id = layerId (3, suffix.toRawUTF8());
            // The parameter's position in getParameters gives its slot in before.
            const auto index = (size_t) processor.getParameters().indexOf (&parameter (id));
            const float step = normalised (id) - before[index];
            // At most 0.08 normalised, plus 1e-6 for float rounding.
            EXPECT_LE (std::abs (step), 0.08f + 1.0e-6f) << suffix;
            moved += step != 0.0f ? 1 : 0;
        }
    }

    // 200 runs × 6 shaping values = 1200 chances, and more than 1000 must actually move.
    EXPECT_GT (moved, 1000);
}

TEST_F (LayerToolsTest, SubtleRandomisationStaysWithinTheRange)
{
    setPlain ("layerMode", 1.0f);

    for (int run = 0; run < 100; ++run)
    {
        // Alternates shaping between 0 and 1, so a subtle step that left the range would be caught
        // at either end.
        const float edge = (float) (run % 2);

        for (const auto& suffix : shapingSuffixes)
            setNormalised (layerId (1, suffix.toRawUTF8()), edge);

        processor.randomiseLayer (true, 0);

        for (const auto& suffix : shapingSuffixes)
        {
            const float value = normalised (layerId (1, suffix.toRawUTF8()));
            EXPECT_GE (value, 0.0f) << suffix;
            EXPECT_LE (value, 1.0f) << suffix;
            EXPECT_LE (std::abs (value - edge), 0.08f + 1.0e-6f) << suffix;
        }
    }
}

TEST_F (LayerToolsTest, LayerOutsideTheRangeIsClamped)
{
    setPlain ("layerMode", 1.0f);
    // Arguments past the last index clamp to it: 7 and 3 both reach layer 3, and -1 reaches layer
    // 1.
    const struct
    {
        int layerArgument, layer;
    } cases[] { { 7, 3 }, { -1, 1 }, { 3, 3 } };

    for (const auto& c : cases)
    {
        const auto before = normalisedValues();
        processor.randomiseLayer (false, c.layerArgument);

        const auto changed = changedSince (before);
        EXPECT_TRUE (isSubset (changed, randomisedIds (c.layer, false))) << c.layerArgument;
        // width is a shaping value, so its change proves the clamped layer was the one randomised.
        EXPECT_EQ (changed.count (layerId (c.layer, "width")), 1u) << c.layerArgument;
    }
}

TEST_F (LayerToolsTest, RandomisationOfAnOldStateConvertsFirstAndUndoesAsOneStep)
{
    setPlain ("layerMode", 0.0f);
    setOctaveAndTranspose (1, 1.0f, 3.0f);
    setOctaveAndTranspose (2, -2.0f, -10.0f);
    startCleanHistory();
    const auto before = normalisedValues();

    asUserStep ([this] { processor.randomiseLayer (false, 0); });

    EXPECT_EQ (plain ("layerMode"), 1.0f);
    // The conversion ran first: 12 + 3 = 15, and -24 - 10 = -34, clamped to -24.
    EXPECT_EQ (plain ("l1transpose"), 15.0f);
    EXPECT_EQ (plain ("l1oct"), 0.0f);
    EXPECT_EQ (plain ("l2transpose"), -24.0f);
    EXPECT_EQ (plain ("l2oct"), 0.0f);

    auto allowed = randomisedIds (1, false);
    allowed.insert ({ "layerMode", "l1oct", "l1transpose", "l2oct", "l2transpose" });
    EXPECT_TRUE (isSubset (changedSince (before), allowed));

    // One undo reverts the conversion and the randomisation together.
    ASSERT_TRUE (processor.getEditHistory().undo());
    EXPECT_TRUE (changedSince (before, undoTolerance).empty());
    EXPECT_FALSE (processor.getEditHistory().canUndo());
}

TEST_F (LayerToolsTest, EachRandomisationIsItsOwnUndoStep)
{
    setPlain ("layerMode", 1.0f);
    startCleanHistory();
    const auto original = normalisedValues();

    asUserStep ([this] { processor.randomiseLayer (false, 0); });
    const auto afterFirst = normalisedValues();
    // Two user steps, undone one at a time: back to afterFirst, then to original.
    asUserStep ([this] { processor.randomiseLayer (true, 0); });

    ASSERT_TRUE (processor.getEditHistory().undo());
    EXPECT_TRUE (changedSince (afterFirst, undoTolerance).empty());
    ASSERT_TRUE (processor.getEditHistory().undo());
    EXPECT_TRUE (changedSince (original, undoTolerance).empty());
}
