/*
 * Checks how loadFactoryPreset and setCurrentProgram apply a row of factoryPresets to the
 * processor's parameters and state. expectedValues turns a row into the identifiers and plain
 * values that a load must write, in the order the host should hear them. That order is 20 globals,
 * then 24 suffixes for each of three layers, with tex dropped for layers that are off. The tests
 * first push every parameter to an off-default position so that any value a load misses shows up.
 * They then compare plain values, the parameters left untouched and the change order seen by
 * HostChangeRecorder. They also check the preset, schema and userPresetName properties that mark
 * the state.
 */
#include "FactoryPresets.h"
#include "ProcessorFixture.h"
#include "SoundTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using Values = std::vector<std::pair<juce::String, float>>;

// This order sets the order in which expectedValues lists the globals, and so the order in which
// the host must be notified.
constexpr const char* presetGlobals[] {
    "shadow", "tightness", "pitchLock", "snap", "tone", "distance", "width", "trigger", "character",
    "layerMode", "satOn", "limitOn", "compOn", "clipOn", "mix", "output", "gainMatch", "delta",
    "threshold", "ghostGate",
};

constexpr const char* presetLayerSuffixes[] {
    "on", "solo", "tex", "level", "adsr", "attack", "decay", "sustain", "release", "oct", "transpose",
    "fine", "low", "mid", "high", "tightness", "pitchLock", "snap", "tone", "distance", "width",
    "character", "user", "track",
};

// For example, layerId (2, "tex") gives "l2tex".
juce::String layerId (int layer, const char* suffix) { return "l" + juce::String (layer) + suffix; }

/** The parameters a row sets, in the order the host hears of them, with their values. */
Values expectedValues (const FactoryPreset& p)
{
    // layerMode, the four switches, mix, gainMatch, delta and threshold get the same value for
    // every row; the rest come from the row. at() throws if an identifier in presetGlobals has no
    // entry here.
    const std::map<std::string, float> globals {
        { "shadow", p.shadow }, { "tightness", p.tightness }, { "pitchLock", p.pitchLock },
        { "snap", p.snap }, { "tone", p.tone }, { "distance", p.distance }, { "width", p.width },
        { "trigger", (float) p.trigger }, { "character", (float) p.character }, { "layerMode", 1.0f },
        { "satOn", 0.0f }, { "limitOn", 0.0f }, { "compOn", 0.0f }, { "clipOn", 0.0f },
        { "mix", 100.0f }, { "output", p.output }, { "gainMatch", 1.0f }, { "delta", 0.0f },
        { "threshold", -44.0f }, { "ghostGate", p.ghostGate },
    };

    Values values;

    for (auto* id : presetGlobals)
        values.emplace_back (id, globals.at (id));

    // A sound of -1 means the layer is off. Layers 1 and 2 always get levels 72 and 35, and only
    // layer 3's level comes from the row.
    const int sounds[] { p.layer1Sound, p.layer2Sound, p.layer3Sound };
    const float levels[] { 72.0f, 35.0f, p.layer3Level };

    for (int n = 1; n <= 3; ++n)
    {
        const auto sound = sounds[n - 1];
        // Only layer 3 transposes, by 12 * layer3Octave (an octave of 1 gives 12 semitones). track
        // is 1 only for an active layer whose soundTable entry is a synth, and the sound >= 0 test
        // keeps -1 from indexing the table.
        const std::map<std::string, float> layer {
            { "on", sound >= 0 ? 1.0f : 0.0f }, { "solo", 0.0f }, { "tex", (float) sound },
            { "level", levels[n - 1] }, { "adsr", p.adsr ? 1.0f : 0.0f }, { "attack", p.attack },
            { "decay", p.decay }, { "sustain", p.sustain }, { "release", p.release }, { "oct", 0.0f },
            { "transpose", n == 3 ? 12.0f * (float) p.layer3Octave : 0.0f }, { "fine", 0.0f },
            { "low", 0.0f }, { "mid", 0.0f }, { "high", 0.0f }, { "tightness", p.tightness },
            { "pitchLock", p.pitchLock }, { "snap", p.snap }, { "tone", p.tone },
            { "distance", p.distance }, { "width", p.width }, { "character", (float) p.character },
            { "user", 0.0f },
            { "track", sound >= 0 && soundTable[(size_t) sound].synth ? 1.0f : 0.0f },
        };

        // Dropping tex for a layer that is off means the load keeps that layer's sound but still
        // writes its other 23 values; one layer off gives 20 + 24 + 24 + 23 = 91 entries.
        for (auto* suffix : presetLayerSuffixes)
            if (sound >= 0 || std::string (suffix) != "tex")
                values.emplace_back (layerId (n, suffix), layer.at (suffix));
    }

    return values;
}

/** Records the identifiers of parameters whose changes reach the host. */
struct HostChangeRecorder : juce::AudioProcessorListener
{
    // Registering in the constructor and removing in the destructor means a recorder scoped to one
    // loop pass hears only that pass's changes.
    explicit HostChangeRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostChangeRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
    {
        // The index refers to getParameters(); parameters without an identifier are skipped rather
        // than recorded.
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[index]))
            ids.push_back (withId->paramID);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<juce::String> ids;
};

class FactoryPresetLoading : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        // ASSERT stops the test when the layout has a different count, before any lookup by
        // identifier could fail.
        ASSERT_EQ (processor.getParameters().size(), 113) << "parameter layout missing";
    }

    /** Moves every parameter to one normalised position; below 0.5 switches are off, above it on. */
    void scrambleParameters (float normalised = 0.37f)
    {
        // setValueNotifyingHost writes through the host path, so the values a load has to
        // overwrite are real parameter values.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (normalised);
    }

    std::map<juce::String, float> normalisedValuesById()
    {
        std::map<juce::String, float> values;

        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                values[withId->paramID] = parameter->getValue();

        return values;
    }

    /** Compares within the precision that the normalised round trip of a float parameter leaves. */
    static void expectNear (float actual, float expected, const juce::String& id)
    {
        // The tolerance scales with the expected magnitude but never drops below 1e-4; an expected
        // tone of 3000 allows 0.3, while an expected 0.5 allows 1e-4.
        const auto tolerance = 1.0e-4f * juce::jmax (1.0f, std::abs (expected));
        EXPECT_NEAR (actual, expected, tolerance) << id;
    }

    void expectRaw (const juce::String& id, float expected) { expectNear (plain (id), expected, id); }
};
} // namespace

TEST_F (FactoryPresetLoading, EveryProgramSetsExactlyItsRowValues)
{
    // row = run / 2 applies each row twice, on the 0.37 and then the 0.63 starting point; for
    // example, runs 4 and 5 both load row 2.
    for (int run = 0; run < 2 * numFactoryPresets; ++run)
    {
        // Each row is applied over two different starting points, so a value it fails to set shows.
        const auto row = run / 2;
        SCOPED_TRACE ("program " + std::to_string (row));
        scrambleParameters (run % 2 == 0 ? 0.37f : 0.63f);
        const auto before = normalisedValuesById();

        processor.loadFactoryPreset (row);

        const auto expected = expectedValues (factoryPresets[(size_t) row]);

        for (const auto& [id, value] : expected)
            expectNear (plain (id), value, id);

        const auto after = normalisedValuesById();

        for (const auto& [id, value] : before)
        {
            // Any identifier missing from the expected list must keep its exact normalised value,
            // which is why this check uses EXPECT_EQ rather than a tolerance.
            const auto isSet = std::any_of (expected.begin(), expected.end(),
                                            [&id = id] (const auto& e) { return e.first == id; });
            if (! isSet)
            {
                EXPECT_EQ (after.at (id), value) << id << " should be left alone";
            }
        }

        // Both the processor's internal program index and the host-facing one must name the loaded
        // row.
        EXPECT_EQ (ProcessorTestAccess::currentProgram (processor), row);
        EXPECT_EQ (processor.getCurrentProgram(), row);
    }
}

TEST_F (FactoryPresetLoading, HostHearsEachChangeInOrderWithoutTheUntouchedOnes)
{
    for (const int row : { 25, 37 })
    {
        SCOPED_TRACE ("program " + std::to_string (row));
        HostChangeRecorder recorder (processor);
        processor.loadFactoryPreset (row);

        std::vector<juce::String> expectedIds;
        for (const auto& e : expectedValues (factoryPresets[(size_t) row]))
            expectedIds.push_back (e.first);

        // Comparing the whole vector checks the order and also that no parameter is reported twice
        // or outside the list.
        EXPECT_EQ (recorder.ids, expectedIds);

        // No factory row writes these parameters, so a load must not report them at all.
        for (const auto* untouched : { "bendRange", "compAmt", "clipDrive", "satDrive", "satMix", "limitCeil",
                                       "limitRelease", "pitchMode", "pitchSmooth", "pitchHold", "pitchGlide",
                                       "pitchLow", "pitchHigh", "pitchSens", "compAttack", "compRelease",
                                       "compRatio", "satMode", "l1root", "l2root", "l3root" })
            EXPECT_EQ (std::count (recorder.ids.begin(), recorder.ids.end(), juce::String (untouched)), 0) << untouched;
    }
}

TEST_F (FactoryPresetLoading, LayersSwitchedOffKeepTheirSoundButTakeLevelAndShaping)
{
    // These values are set before the load, so the test can tell what survives it on the layers
    // that end up off.
    setPlain ("l2tex", 5.0f);
    setPlain ("l3tex", 7.0f);
    setPlain ("l2level", 90.0f);
    setPlain ("l3tightness", 10.0f);

    processor.loadFactoryPreset (25); // "Wood Knock Pluck": only layer 1 plays

    expectRaw ("l1on", 1.0f);
    expectRaw ("l1tex", 16.0f);
    expectRaw ("l2on", 0.0f);
    expectRaw ("l3on", 0.0f);
    // l2tex and l3tex keep 5 and 7 because tex is skipped for off layers, while l2level and
    // l3tightness still take the row's 35 and 80.
    expectRaw ("l2tex", 5.0f);
    expectRaw ("l3tex", 7.0f);
    expectRaw ("l1level", 72.0f);
    expectRaw ("l2level", 35.0f);
    expectRaw ("l3level", 60.0f);
    expectRaw ("l3tightness", 80.0f);
    expectRaw ("l2track", 0.0f);
    expectRaw ("l3track", 0.0f);
    expectRaw ("l3attack", 0.5f);
}

TEST_F (FactoryPresetLoading, TrackFollowsTheSynthFlagOfTheLayerSound)
{
    struct Case
    {
        int row;
        int layer;
        float sound, track;
    };

    // Each case gives a row, a layer, and the tex and track values expected after loading it.
    constexpr Case cases[] {
        { 35, 3, 24.0f, 1.0f },  // "Sub Shadow 808": Sub Sine
        { 35, 1, 16.0f, 0.0f },  // Wood Knock
        { 40, 3, 37.0f, 0.0f },  // "Cowbell Groove": Clave is a one-shot
        { 71, 3, 171.0f, 1.0f }, // "808 Rubber Note": Rubber Bass
        { 1, 1, 0.0f, 0.0f },    // "Soft Focus Lead": a loop texture
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("program " + std::to_string (c.row) + ", layer " + std::to_string (c.layer));
        // track is first set to the opposite of the expected value (expected 1 gives 0), so a pass
        // proves the load wrote it.
        setPlain (layerId (c.layer, "track"), c.track > 0.5f ? 0.0f : 1.0f);

        processor.loadFactoryPreset (c.row);

        expectRaw (layerId (c.layer, "tex"), c.sound);
        expectRaw (layerId (c.layer, "track"), c.track);
    }
}

TEST_F (FactoryPresetLoading, OctaveOfLayerThreeBecomesTranspose)
{
    // Each of these differs from what a factory load writes, so the checks below show the load
    // resetting them.
    setPlain ("layerMode", 0.0f);
    setPlain ("l1oct", 2.0f);
    setPlain ("l1transpose", 5.0f);
    setPlain ("l3oct", -1.0f);
    setPlain ("l2user", 1.0f);

    // Row 36 is the only row with a nonzero layer3Octave, which lands in l3transpose as 12 while
    // l3oct is reset to 0.
    processor.loadFactoryPreset (36); // "FM Glass Pluck": layer 3 one octave up

    expectRaw ("layerMode", 1.0f);
    expectRaw ("l1oct", 0.0f);
    expectRaw ("l3oct", 0.0f);
    expectRaw ("l1transpose", 0.0f);
    expectRaw ("l2transpose", 0.0f);
    expectRaw ("l3transpose", 12.0f);
    expectRaw ("l2user", 0.0f);
}

TEST_F (FactoryPresetLoading, MarksTheStateAsThisFactoryPreset)
{
    auto& state = processor.getParameterTree().state;
    state.setProperty ("userPresetName", "My Sound", nullptr);
    state.setProperty ("preset", 3, nullptr);
    // schema is set to 1 here so the check below shows the load replacing it with 3.
    state.setProperty ("schema", 1, nullptr);

    processor.loadFactoryPreset (12);

    EXPECT_FALSE (state.hasProperty ("userPresetName"));
    EXPECT_TRUE (state["preset"].isInt());
    EXPECT_EQ ((int) state["preset"], 12);
    EXPECT_EQ ((int) state["schema"], 3);
    // The preset properties are written without recording undo, so no step exists afterwards.
    EXPECT_FALSE (processor.getEditHistory().canUndo()) << "state properties are set without undo";
}

TEST_F (FactoryPresetLoading, OutOfRangeProgramsChangeNothing)
{
    processor.loadFactoryPreset (12);
    scrambleParameters();
    auto& state = processor.getParameterTree().state;
    state.setProperty ("userPresetName", "My Sound", nullptr);
    const auto valuesBefore = normalisedValuesById();

    // 76 is one past the last row, and -1, INT_MAX and INT_MIN cover a negative index and the
    // integer extremes.
    for (const int index : { 76, -1, INT_MAX, INT_MIN })
    {
        SCOPED_TRACE ("program " + std::to_string (index));
        HostChangeRecorder recorder (processor);

        // Both the direct load and the host's program route must ignore the bad index.
        processor.loadFactoryPreset (index);
        processor.setCurrentProgram (index);

        EXPECT_TRUE (recorder.ids.empty());
        EXPECT_EQ (normalisedValuesById(), valuesBefore);
        // The program stays 12, from the valid load at the start of the test.
        EXPECT_EQ (processor.getCurrentProgram(), 12);
        EXPECT_EQ (state["userPresetName"].toString(), "My Sound");
        EXPECT_EQ ((int) state["preset"], 12);
        EXPECT_EQ ((int) state["schema"], 3);
    }
}

TEST_F (FactoryPresetLoading, HostProgramSelectionAppliesThePreset)
{
    // Selecting a program through the host route must apply that row's values, not only record its
    // index.
    processor.setCurrentProgram (44);

    EXPECT_EQ (processor.getCurrentProgram(), 44);
    expectRaw ("l1tex", 23.0f);
    expectRaw ("ghostGate", 30.0f);
    expectRaw ("tightness", 97.0f);
}
