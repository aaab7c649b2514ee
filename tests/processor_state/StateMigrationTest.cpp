/*
 * Checks that states written by older versions come back in the current parameter layout.
 * olderState builds such a state as a PARAMS tree of PARAM children with id and value, adding a
 * schema attribute only when one is given. The parameterised test restores it over values moved
 * off their defaults. It then checks the listed plain values, the schema stamp, and that a further
 * save and restore changes nothing. Two direct tests call migrateState twice on a current state
 * and check setParamChild's update-or-append rule.
 */
#include "StateFixture.h"

#include <optional>

namespace
{
using Values = std::vector<std::pair<const char*, double>>;

struct MigrationCase
{
    const char* name;
    // When this is left empty, no schema attribute is written at all, the case
    // noSchemaMigratesLikeSchema0 covers.
    std::optional<int> schema;
    Values stored;
    // Only these identifiers are checked, and the others may hold any value.
    Values expected;
};

/** A state as an older version wrote it: only the given parameters, and "schema" when given. */
juce::MemoryBlock olderState (std::optional<int> schema, const Values& stored)
{
    juce::ValueTree state ("PARAMS");

    if (schema.has_value())
        state.setProperty ("schema", *schema, nullptr);

    for (const auto& [id, value] : stored)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        state.appendChild (param, nullptr);
    }

    juce::MemoryBlock block;
    // copyXmlToBinary wraps the XML in the same binary form the processor writes, so restore reads
    // it like a host's saved data.
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
    return block;
}

const MigrationCase migrationCases[] {
    { "schema1CopiesGlobalShapingAndCharacterIntoEveryLayer", 1,
      { { "tightness", 80 }, { "character", 2 }, { "snap", 12 }, { "tone", 900 }, { "l1tex", 24 }, { "l2tex", 0 }, { "l3tex", 152 } },
      { { "l1tightness", 80 }, { "l2tightness", 80 }, { "l3tightness", 80 }, { "l1character", 2 }, { "l2character", 2 },
        { "l3character", 2 }, { "l2snap", 12 }, { "l3tone", 900 }, { "layerMode", 0 }, { "pitchMode", 0 },
        // A synthesised sound among the first 44 follows the input pitch; later ones did not exist then.
        { "l1track", 1 }, { "l2track", 0 }, { "l3track", 0 },
        // A global the state lacks leaves the layers at their defaults.
        { "l1pitchLock", 55 }, { "l2width", 125 } } },
    { "noSchemaMigratesLikeSchema0", std::nullopt,
      { { "width", 180 }, { "l2tex", 31 }, { "layerMode", 1 } },
      { { "l1width", 180 }, { "l3width", 180 }, { "layerMode", 0 }, { "l1track", 0 }, { "l2track", 1 }, { "l3track", 0 } } },
    { "schema1KeepsALayerValueWhoseGlobalIsMissing", 1,
      { { "l2distance", 70 }, { "l1tex", 30 } },
      { { "l2distance", 70 }, { "l1distance", 35 }, { "l1track", 1 } } },
    { "schema2WithoutPitchModeGetsClassicAndKeepsLayerMode", 2,
      { { "layerMode", 1 }, { "tightness", 80 } },
      { { "pitchMode", 0 }, { "layerMode", 1 }, { "tightness", 80 }, { "l1tightness", 75 } } },
    { "schema2KeepsItsPitchMode", 2,
      { { "pitchMode", 1 } },
      { { "pitchMode", 1 } } },
    { "schema3WithoutPitchModeGetsTheDefault", 3,
      { { "shadow", 20 } },
      { { "pitchMode", 2 }, { "shadow", 20 } } },
    { "missingParametersTakeTheirDefaultsNotTheirEarlierValues", 3,
      { { "shadow", 20 } },
      { { "mix", 100 }, { "bendRange", 2 }, { "l2on", 0 }, { "threshold", -44 }, { "limitOn", 0 } } },
};

class Migration : public StateFixture,
                  public ::testing::WithParamInterface<MigrationCase>
{
};
} // namespace

TEST_P (Migration, RestoresTheValuesOfTheCurrentLayout)
{
    const auto& c = GetParam();

    // These values differ from the ones the last case expects (mix 20 against 100, limitOn 1
    // against 0). That way a parameter absent from the state is seen to be reset, not left as set
    // here.
    for (const auto& [id, value] : Values { { "mix", 20 }, { "bendRange", 7 }, { "l2on", 1 }, { "threshold", -10 },
                                            { "limitOn", 1 }, { "pitchMode", 1 }, { "l1track", 1 }, { "l2width", 10 } })
        setPlain (processor, id, (float) value);

    restore (processor, olderState (c.schema, c.stored));

    for (const auto& [id, value] : c.expected)
        EXPECT_FLOAT_EQ (plain (processor, id), (float) value) << id;

    // The restored tree carries schema 3 whatever schema, or none, the input had.
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("schema"), 3);

    // Every parameter has its own child after the restore, so a second save and restore changes nothing.
    const auto values = normalisedValues (processor);
    restore (processor, save (processor));
    EXPECT_EQ (normalisedValues (processor), values);
}

INSTANTIATE_TEST_SUITE_P (OlderStates, Migration, ::testing::ValuesIn (migrationCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
using MigrateState = StateFixture;

TEST_F (MigrateState, IsHarmlessToRepeatOnACurrentState)
{
    setPlain (processor, "shadow", 31.0f);
    const auto current = processor.getParameterTree().copyState();

    // createCopy matters here: a ValueTree copy shares its data, so migrating current itself would
    // make the comparison with current meaningless.
    const auto once = ProcessorTestAccess::migrateState (processor, current.createCopy());
    const auto twice = ProcessorTestAccess::migrateState (processor, once.createCopy());

    EXPECT_TRUE (once.isEquivalentTo (current));
    EXPECT_TRUE (twice.isEquivalentTo (current));
}

TEST_F (MigrateState, SetParamChildUpdatesTheFirstMatchOrAppendsOne)
{
    juce::ValueTree state ("PARAMS");
    // The second call for shadow overwrites the first child's value instead of adding a child,
    // hence two children in total.
    VelunderProcessor::setParamChild (state, "shadow", 12.5f);
    VelunderProcessor::setParamChild (state, "shadow", 40.0f);
    VelunderProcessor::setParamChild (state, "mix", 0.1f);

    ASSERT_EQ (state.getNumChildren(), 2);
    EXPECT_TRUE (state.getChild (0).hasType ("PARAM"));
    EXPECT_EQ (state.getChild (0).getProperty ("value"), juce::var (40.0));
    EXPECT_EQ (state.getChild (1).getProperty ("id").toString(), "mix");
    // setParamChild stores the float widened to double, so the value is compared with (double)
    // 0.1f, which does not equal 0.1.
    EXPECT_EQ (state.getChild (1).getProperty ("value"), juce::var ((double) 0.1f));
}
