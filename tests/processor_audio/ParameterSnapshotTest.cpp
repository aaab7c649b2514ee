/*
 * Checks that snapshotParameters copies each parameter into its own field of EngineParams,
 * globally and for each of three layers, and converts booleans and whole numbers. It also checks
 * that each layer gets its own user-sample pointer and generation. Tables pair each parameter ID,
 * or layer suffix, with an accessor for its field. Each test snapshots, changes one value,
 * snapshots again and compares every tabled field. It then restores the previous value so the next
 * row starts from the same state.
 */
#include "ProcessorFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
/** A parameter set to a value away from its default, and the record field that must carry it. */
struct GlobalCase
{
    const char* id;
    float value;
    // Returns the field as a float so bool, int and float fields compare the same way.
    std::function<float (const EngineParams&)> field;
};

struct LayerCase
{
    // Joined to "l" and a 1-based layer number by layerId to form the full parameter ID.
    const char* suffix;
    float value;
    std::function<float (const LayerParams&)> field;
};

// Both macros cast to float for the accessors. They are undefined again once the tables are built.
#define FIELD(name)  [] (const EngineParams& p) { return (float) p.name; }
#define LAYER(name)  [] (const LayerParams& p) { return (float) p.name; }

// Each value is meant to differ from the default. valueOtherThan steps to a neighbour when a
// parameter already holds it.
const std::vector<GlobalCase> globalCases {
    { "shadow", 12.5f, FIELD (shadow) },          { "tightness", 33.0f, FIELD (tightness) },
    { "pitchLock", 21.0f, FIELD (pitchLock) },    { "snap", 77.0f, FIELD (snap) },
    { "tone", 1234.0f, FIELD (tone) },            { "distance", 64.0f, FIELD (distance) },
    { "width", 180.0f, FIELD (width) },           { "mix", 42.0f, FIELD (mix) },
    { "output", -3.5f, FIELD (output) },          { "gainMatch", 0.0f, FIELD (gainMatch) },
    { "delta", 1.0f, FIELD (delta) },             { "trigger", 2.0f, FIELD (trigger) },
    { "character", 1.0f, FIELD (character) },     { "threshold", -30.0f, FIELD (threshold) },
    { "ghostGate", 25.0f, FIELD (ghostGate) },    { "compOn", 1.0f, FIELD (compOn) },
    { "compAmt", 66.0f, FIELD (compAmt) },        { "clipOn", 1.0f, FIELD (clipOn) },
    { "clipDrive", 7.0f, FIELD (clipDrive) },     { "layerMode", 0.0f, FIELD (layerMode) },
    { "satOn", 1.0f, FIELD (satOn) },             { "satDrive", 9.0f, FIELD (satDrive) },
    { "satMix", 55.0f, FIELD (satMix) },          { "limitOn", 1.0f, FIELD (limitOn) },
    { "limitCeil", -3.0f, FIELD (limitCeil) },    { "limitRelease", 150.0f, FIELD (limitRelease) },
    { "pitchMode", 1.0f, FIELD (pitchMode) },     { "pitchSmooth", 60.0f, FIELD (pitchSmooth) },
    { "pitchHold", 80.0f, FIELD (pitchHold) },    { "pitchGlide", 100.0f, FIELD (pitchGlide) },
    { "pitchLow", 120.0f, FIELD (pitchLow) },     { "pitchHigh", 1500.0f, FIELD (pitchHigh) },
    { "pitchSens", 70.0f, FIELD (pitchSens) },    { "compAttack", 20.0f, FIELD (compAttack) },
    { "compRelease", 300.0f, FIELD (compRelease) }, { "compRatio", 8.0f, FIELD (compRatio) },
    { "satMode", 2.0f, FIELD (satMode) },
};

const std::vector<LayerCase> layerCases {
    { "on", 1.0f, LAYER (on) },             { "solo", 1.0f, LAYER (solo) },
    { "tex", 170.0f, LAYER (tex) },         { "level", 31.0f, LAYER (level) },
    { "adsr", 1.0f, LAYER (adsr) },         { "attack", 12.0f, LAYER (attack) },
    { "decay", 400.0f, LAYER (decay) },     { "sustain", 61.0f, LAYER (sustain) },
    { "release", 900.0f, LAYER (release) }, { "oct", -1.0f, LAYER (oct) },
    { "transpose", -7.0f, LAYER (transpose) }, { "fine", 13.0f, LAYER (fine) },
    { "tightness", 44.0f, LAYER (tightness) }, { "pitchLock", 22.0f, LAYER (pitchLock) },
    { "snap", 88.0f, LAYER (snap) },        { "tone", 3000.0f, LAYER (tone) },
    { "distance", 11.0f, LAYER (distance) }, { "width", 150.0f, LAYER (width) },
    { "low", -6.0f, LAYER (low) },          { "mid", 4.0f, LAYER (mid) },
    { "high", -2.0f, LAYER (high) },        { "track", 1.0f, LAYER (track) },
    { "user", 1.0f, LAYER (user) },         { "root", 72.0f, LAYER (root) },
    { "character", 2.0f, LAYER (character) },
};

#undef FIELD
#undef LAYER

/** The test value, or a neighbour of it when the parameter already holds it. */
float valueOtherThan (float current, float wanted)
{
    // If the parameter already holds the wanted value, step one toward zero or upward: 1 becomes
    // 0, 0 becomes 1, and -3 becomes -2.
    if (current != wanted)
        return wanted;

    return wanted > 0.0f ? wanted - 1.0f : wanted + 1.0f;
}

std::string layerId (int layer, const char* suffix)
{
    // layerId (2, "oct") gives "l2oct". Layers are 1-based here and 0-based in
    // EngineParams::layers.
    return "l" + std::to_string (layer) + suffix;
}
} // namespace

class ParameterSnapshot : public ProcessorFixture
{
protected:
    EngineParams snapshot() const
    {
        // A new record each call, so no earlier snapshot leaks into this one.
        EngineParams params;
        ProcessorTestAccess::snapshotParameters (processor, params);
        return params;
    }

    // Compares only the fields listed in the two tables, plus each layer's user-sample pointer and
    // generation.
    void expectSameRecord (const EngineParams& a, const EngineParams& b)
    {
        for (const auto& c : globalCases)
            EXPECT_EQ (c.field (a), c.field (b)) << c.id;

        for (size_t i = 0; i < 3; ++i)
        {
            for (const auto& c : layerCases)
                EXPECT_EQ (c.field (a.layers[i]), c.field (b.layers[i])) << layerId ((int) i + 1, c.suffix);

            EXPECT_EQ (a.layers[i].userSample, b.layers[i].userSample);
            EXPECT_EQ (a.layers[i].userSampleGeneration, b.layers[i].userSampleGeneration);
        }
    }
};

TEST_F (ParameterSnapshot, EachGlobalParameterMovesOnlyItsOwnField)
{
    for (const auto& c : globalCases)
    {
        SCOPED_TRACE (c.id);
        const auto before = snapshot();
        // Saved so the parameter can be put back, leaving later rows at their starting values.
        const auto previous = plain (c.id);
        const auto value = valueOtherThan (previous, c.value);
        setPlain (c.id, value);

        const auto after = snapshot();
        // The tolerance scales with the value's size, since a value like tone 1234 can come back
        // slightly off after setPlain.
        EXPECT_NEAR (plain (c.id), value, 1.0e-3f * std::max (1.0f, std::abs (value)));
        // The field must equal the stored value exactly, whatever rounding setPlain applied.
        EXPECT_EQ (c.field (after), plain (c.id));

        for (const auto& other : globalCases)
        {
            // Rows are matched by address, so only this row's field may move.
            if (&other != &c)
            {
                EXPECT_EQ (other.field (after), other.field (before)) << other.id << " moved";
            }
        }

        for (size_t i = 0; i < 3; ++i)
            for (const auto& layerCase : layerCases)
                EXPECT_EQ (layerCase.field (after.layers[i]), layerCase.field (before.layers[i]))
                    << layerId ((int) i + 1, layerCase.suffix) << " moved";

        setPlain (c.id, previous);
    }
}

TEST_F (ParameterSnapshot, EachLayerParameterMovesOnlyItsLayersField)
{
    for (int layer = 1; layer <= 3; ++layer)
    {
        for (const auto& c : layerCases)
        {
            const auto id = layerId (layer, c.suffix);
            SCOPED_TRACE (id);
            const auto before = snapshot();
            const auto previous = plain (id.c_str());
            const auto value = valueOtherThan (previous, c.value);
            setPlain (id.c_str(), value);

            const auto after = snapshot();
            // Layer numbers are 1-based, so l2 maps to layers[1].
            const auto index = (size_t) layer - 1;
            EXPECT_NEAR (plain (id.c_str()), value, 1.0e-3f * std::max (1.0f, std::abs (value)));
            EXPECT_EQ (c.field (after.layers[index]), plain (id.c_str()));

            for (size_t i = 0; i < 3; ++i)
            {
                for (const auto& other : layerCases)
                {
                    // Only the changed suffix in the changed layer may move. The same suffix in
                    // the other two layers must stay.
                    if (i != index || &other != &c)
                    {
                        EXPECT_EQ (other.field (after.layers[i]), other.field (before.layers[i]))
                            << layerId ((int) i + 1, other.suffix) << " moved";
                    }
                }
            }

            for (const auto& global : globalCases)
                EXPECT_EQ (global.field (after), global.field (before)) << global.id << " moved";

            setPlain (id.c_str(), previous);
        }
    }
}

TEST_F (ParameterSnapshot, ChoicesAndWholeNumbersArriveAsIntegers)
{
    setPlain ("pitchMode", 2.0f);
    setPlain ("l1tex", 175.0f);
    setPlain ("l3transpose", -7.0f);
    setPlain ("l2oct", -1.0f);

    const auto params = snapshot();
    EXPECT_EQ (params.pitchMode, 2);
    EXPECT_EQ (params.layers[0].tex, 175);
    // Transpose is compared as a float because the raw-value test shows it keeps fractions.
    EXPECT_EQ (params.layers[2].transpose, -7.0f);
    EXPECT_EQ (params.layers[1].oct, -1);
}

struct RawCase
{
    const char* id;
    float raw;
    float expected;
    std::function<float (const EngineParams&)> field;
};

TEST_F (ParameterSnapshot, BooleansAreOnAboveOneHalfAndWholeNumbersTruncate)
{
    // Raw values written straight into the tree show the conversion rules at their edges.
    const RawCase cases[] {
        { "gainMatch", 0.5f, 0.0f, [] (const EngineParams& p) { return (float) p.gainMatch; } },
        { "gainMatch", 0.51f, 1.0f, [] (const EngineParams& p) { return (float) p.gainMatch; } },
        { "pitchMode", 1.99f, 1.0f, [] (const EngineParams& p) { return (float) p.pitchMode; } },
        { "l2oct", -1.7f, -1.0f, [] (const EngineParams& p) { return (float) p.layers[1].oct; } },
        { "l1root", 60.9f, 60.0f, [] (const EngineParams& p) { return (float) p.layers[0].root; } },
        { "l3transpose", -7.5f, -7.5f, [] (const EngineParams& p) { return p.layers[2].transpose; } },
        { "l3user", 0.49f, 0.0f, [] (const EngineParams& p) { return (float) p.layers[2].user; } },
    };

    for (const auto& c : cases)
    {
        // Storing into the raw atomic skips setPlain, so values between steps reach the snapshot
        // unchanged.
        auto* raw = processor.getParameterTree().getRawParameterValue (c.id);
        const auto previous = raw->load();
        raw->store (c.raw);
        EXPECT_EQ (c.field (snapshot()), c.expected) << c.id << " at " << c.raw;
        // Restored so later rows and tests see the old value.
        raw->store (previous);
    }
}

TEST_F (ParameterSnapshot, EachLayerCarriesItsOwnUserSample)
{
    setPlain ("l1user", 1.0f);
    UserSample sample;
    // A pointer in slot 1 must reach layers[1] only.
    ProcessorTestAccess::userSamples (processor)[1] = &sample;

    const auto params = snapshot();
    // Cleared before the local sample goes out of scope, since the processor holds only its
    // address.
    ProcessorTestAccess::userSamples (processor)[1] = nullptr;

    EXPECT_TRUE (params.layers[0].user);
    EXPECT_EQ (params.layers[0].userSample, nullptr) << "a user layer without a sample plays its sound";
    EXPECT_EQ (params.layers[1].userSample, &sample);
    EXPECT_EQ (params.layers[2].userSample, nullptr);
}

TEST_F (ParameterSnapshot, EachLayerCarriesItsOneShotsGeneration)
{
    // Slot 1 is left unset, so layers[1] must report 0.
    ProcessorTestAccess::userSampleGenerations (processor)[0] = 3;
    ProcessorTestAccess::userSampleGenerations (processor)[2] = 8;

    const auto params = snapshot();

    EXPECT_EQ (params.layers[0].userSampleGeneration, 3u);
    EXPECT_EQ (params.layers[1].userSampleGeneration, 0u);
    EXPECT_EQ (params.layers[2].userSampleGeneration, 8u);
}

TEST_F (ParameterSnapshot, BendRangeChangesNoField)
{
    // Bend range has no tabled field, so a change from 2 to 24 must leave the whole record equal.
    setPlain ("bendRange", 2.0f);
    const auto before = snapshot();
    setPlain ("bendRange", 24.0f);
    expectSameRecord (before, snapshot());
}

TEST_F (ParameterSnapshot, EveryFieldIsOverwritten)
{
    const auto fresh = snapshot();
    // Fields filled with values a snapshot would not produce, including a non-null pointer to the
    // record itself. If any compared field is not written, it stays different from the fresh
    // snapshot.
    EngineParams scribbled;
    scribbled.shadow = -1.0f;
    scribbled.layers[2].root = -5;
    scribbled.layers[1].userSample = reinterpret_cast<const UserSample*> (&scribbled);
    scribbled.layers[1].userSampleGeneration = 99;
    ProcessorTestAccess::snapshotParameters (processor, scribbled);
    expectSameRecord (fresh, scribbled);
}
