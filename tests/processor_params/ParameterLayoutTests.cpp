/*
 * Pins the parameter layout that hosts and saved sessions rely on. It checks the identifiers in
 * order, and each one's name, kind, range, default and value texts. It also checks which float
 * ranges are linear and which are skewed to a centre, the sound choices, the identifier lists from
 * ParameterLayout.h, and the text formatters. The expected data sits in tables at the top, and
 * each test walks one table, naming the failing entry through SCOPED_TRACE or a streamed message.
 * A change to any parameter needs the matching table entry changed here.
 */
#include "ParameterLayout.h"
#include "ProcessorFixture.h"
#include "SoundTable.h"

#include <utility>
#include <vector>

namespace
{
// Also compared element by element with layerSuffixes, so this order is the per-layer host order.
const std::vector<const char*> expectedLayerSuffixes {
    "on", "solo", "tex", "level", "adsr", "attack", "decay", "sustain", "release",
    "oct", "transpose", "fine", "tightness", "pitchLock", "snap", "tone", "distance",
    "width", "low", "mid", "high", "track", "user", "root", "character"
};

// 15 globals, then 3 layers × 25 suffixes = 75, then 23 trailing globals: 113 in all, the count
// asserted below.
std::vector<juce::String> expectedParameterOrder()
{
    std::vector<juce::String> ids { "shadow", "tightness", "pitchLock", "snap", "tone", "distance", "width", "mix",
                                    "output", "gainMatch", "delta", "threshold", "layerMode", "ghostGate", "bendRange" };

    for (int layer = 1; layer <= 3; ++layer)
        for (auto* suffix : expectedLayerSuffixes)
            ids.push_back ("l" + juce::String (layer) + suffix);

    for (auto* id : { "compOn", "compAmt", "clipOn", "clipDrive", "satOn", "satDrive", "satMix", "limitOn",
                      "limitCeil", "limitRelease", "pitchMode", "pitchSmooth", "pitchHold", "pitchGlide",
                      "pitchLow", "pitchHigh", "pitchSens", "compAttack", "compRelease", "compRatio",
                      "satMode", "trigger", "character" })
        ids.push_back (id);

    return ids;
}

enum class Kind { floating, boolean, integer, choice };

// Tries each cast in turn; anything that is not a float, bool or int parameter is taken to be a
// choice, without a check.
Kind kindOf (juce::RangedAudioParameter& param)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (&param) != nullptr)  return Kind::floating;
    if (dynamic_cast<juce::AudioParameterBool*> (&param) != nullptr)   return Kind::boolean;
    if (dynamic_cast<juce::AudioParameterInt*> (&param) != nullptr)    return Kind::integer;
    return Kind::choice;
}

struct ParameterCase
{
    const char* id;
    const char* name;
    Kind kind;
    float min, max, defaultValue;
    // Pairs of plain value and the text getText must show for it; switches have none.
    std::vector<std::pair<float, const char*>> texts;
};

// Covers a selection of parameters, with per-layer entries spread over layers 1 to 3. Global tone
// shows kHz while l1tone shows plain Hz, and ghostGate at 0 shows Off.
const std::vector<ParameterCase> parameterCases {
    { "shadow", "Shadow", Kind::floating, 0, 100, 55, { { 55, "55 %" }, { 0, "0 %" }, { 100, "100 %" } } },
    { "tightness", "Tightness", Kind::floating, 5, 99, 75, { { 5, "5 %" }, { 99, "99 %" } } },
    { "snap", "Snap Attack", Kind::floating, 0, 100, 45, { { 45, "45 %" } } },
    { "tone", "Color Tone", Kind::floating, 250, 7500, 2400, { { 2400, "2.4 kHz" }, { 250, "250 Hz" }, { 7500, "7.5 kHz" } } },
    { "width", "Stereo Width", Kind::floating, 0, 200, 125, { { 200, "200 %" }, { 125, "125 %" } } },
    { "mix", "Mix", Kind::floating, 0, 100, 100, { { 100, "100 %" } } },
    { "output", "Output", Kind::floating, -12, 6, 0, { { 0, "0.0 dB" }, { -12, "-12.0 dB" }, { 6, "6.0 dB" } } },
    { "gainMatch", "Gain Match", Kind::boolean, 0, 1, 1, {} },
    { "delta", "Delta (shadow solo)", Kind::boolean, 0, 1, 0, {} },
    { "threshold", "Threshold", Kind::floating, -60, -6, -44, { { -44, "-44.0 dB" }, { -60, "-60.0 dB" } } },
    { "layerMode", "Independent layer processing", Kind::boolean, 0, 1, 1, {} },
    { "ghostGate", "Ghost Gate", Kind::floating, 0, 100, 0, { { 0, "Off" }, { 50, "-21.5 dB" }, { 100, "-3 dB" } } },
    { "bendRange", "MIDI Bend Range", Kind::integer, 0, 24, 2, { { 2, "2 st" }, { 24, "24 st" }, { 0, "0 st" } } },
    { "l1on", "Layer 1 On", Kind::boolean, 0, 1, 1, {} },
    { "l2on", "Layer 2 On", Kind::boolean, 0, 1, 0, {} },
    { "l3on", "Layer 3 On", Kind::boolean, 0, 1, 0, {} },
    { "l1solo", "Layer 1 Solo", Kind::boolean, 0, 1, 0, {} },
    { "l1tex", "Layer 1 Sound", Kind::choice, 0, 175, 0, { { 0, "Crushed Leaves" } } },
    { "l2tex", "Layer 2 Sound", Kind::choice, 0, 175, 6, { { 6, "Oxide Tape" } } },
    { "l3tex", "Layer 3 Sound", Kind::choice, 0, 175, 32, { { 32, "Cowbell 808" } } },
    { "l2level", "Layer 2 Level", Kind::floating, 0, 100, 70, { { 70, "70 %" } } },
    { "l3adsr", "Layer 3 ADSR", Kind::boolean, 0, 1, 0, {} },
    { "l2attack", "Layer 2 Attack", Kind::floating, 0.1f, 1000, 2, { { 2, "2.0 ms" }, { 0.1f, "0.1 ms" }, { 1000, "1.00 s" } } },
    { "l3decay", "Layer 3 Decay", Kind::floating, 5, 3000, 180, { { 180, "180 ms" }, { 3000, "3.00 s" }, { 5, "5.0 ms" } } },
    { "l1sustain", "Layer 1 Sustain", Kind::floating, 0, 100, 40, { { 40, "40 %" } } },
    { "l1release", "Layer 1 Release", Kind::floating, 5, 5000, 250, { { 250, "250 ms" }, { 5000, "5.00 s" } } },
    { "l1oct", "Layer 1 Octave", Kind::integer, -2, 2, 0, { { -2, "-2" }, { 2, "2" } } },
    { "l3transpose", "Layer 3 Transpose", Kind::integer, -24, 24, 0, { { -24, "-24 st" }, { 24, "24 st" } } },
    { "l2fine", "Layer 2 Fine", Kind::floating, -100, 100, 0, { { -100, "-100.0 ct" }, { 0, "0.0 ct" } } },
    { "l1tightness", "Layer 1 Tightness", Kind::floating, 5, 99, 75, { { 75, "75 %" } } },
    { "l3pitchLock", "Layer 3 Pitch Lock", Kind::floating, 0, 100, 55, { { 55, "55 %" } } },
    { "l2snap", "Layer 2 Snap", Kind::floating, 0, 100, 45, { { 45, "45 %" } } },
    { "l1tone", "Layer 1 Tone", Kind::floating, 250, 7500, 2400, { { 2400, "2400 Hz" }, { 7500, "7500 Hz" } } },
    { "l3distance", "Layer 3 Distance", Kind::floating, 0, 100, 35, { { 35, "35 %" } } },
    { "l2width", "Layer 2 Width", Kind::floating, 0, 200, 125, { { 125, "125 %" } } },
    { "l1low", "Layer 1 low", Kind::floating, -12, 12, 0, { { 12, "12.0 dB" } } },
    { "l2mid", "Layer 2 mid", Kind::floating, -12, 12, 0, { { -12, "-12.0 dB" } } },
    { "l3high", "Layer 3 high", Kind::floating, -12, 12, 0, { { 0, "0.0 dB" } } },
    { "l1track", "Layer 1 Track input pitch", Kind::boolean, 0, 1, 0, {} },
    { "l2user", "Layer 2 Use user sample", Kind::boolean, 0, 1, 0, {} },
    { "l3root", "Layer 3 User sample root note", Kind::integer, 24, 96, 60, { { 60, "60" }, { 24, "24" }, { 96, "96" } } },
    { "l3character", "Layer 3 Character", Kind::choice, 0, 2, 0, { { 0, "Velvet" }, { 2, "Haze" } } },
    { "compOn", "Compressor", Kind::boolean, 0, 1, 0, {} },
    { "compAmt", "Compressor Amount", Kind::floating, 0, 100, 40, { { 40, "40 %" } } },
    { "clipOn", "Clipper", Kind::boolean, 0, 1, 0, {} },
    { "clipDrive", "Clipper Drive", Kind::floating, 0, 12, 3, { { 3, "3.0 dB" } } },
    { "satOn", "Saturator", Kind::boolean, 0, 1, 0, {} },
    { "satDrive", "Saturation Drive", Kind::floating, 0, 18, 3, { { 18, "18.0 dB" } } },
    { "satMix", "Saturation Mix", Kind::floating, 0, 100, 30, { { 30, "30 %" } } },
    { "limitOn", "Limiter", Kind::boolean, 0, 1, 0, {} },
    { "limitCeil", "Limiter Ceiling", Kind::floating, -12, -0.1f, -1, { { -0.1f, "-0.1 dB" }, { -1, "-1.0 dB" } } },
    { "limitRelease", "Limiter Release", Kind::floating, 10, 250, 80, { { 10, "10 ms" }, { 80, "80 ms" }, { 250, "250 ms" } } },
    { "pitchMode", "Pitch Mode", Kind::choice, 0, 2, 2, { { 0, "Classic" }, { 1, "Glide" }, { 2, "Notes (sync)" } } },
    { "pitchSmooth", "Pitch Smoothing", Kind::floating, 0, 200, 15, { { 15, "15 ms" }, { 0, "0.0 ms" }, { 200, "200 ms" } } },
    { "pitchHold", "Note Hold", Kind::floating, 0, 100, 35, { { 35, "35 ct" } } },
    { "pitchGlide", "Note Glide", Kind::floating, 0, 300, 0, { { 0, "0.0 ms" }, { 300, "300 ms" } } },
    { "pitchLow", "Lowest Note", Kind::floating, 40, 400, 45, { { 45, "45 Hz" }, { 400, "400 Hz" } } },
    { "pitchHigh", "Highest Note", Kind::floating, 200, 2000, 1100, { { 1100, "1100 Hz" }, { 2000, "2000 Hz" } } },
    { "pitchSens", "Pitch Sensitivity", Kind::floating, 0, 100, 50, { { 50, "50 %" } } },
    { "compAttack", "Compressor Attack", Kind::floating, 0.1f, 100, 5, { { 5, "5.0 ms" }, { 100, "100 ms" } } },
    { "compRelease", "Compressor Release", Kind::floating, 10, 1000, 120, { { 120, "120 ms" }, { 1000, "1.00 s" } } },
    { "compRatio", "Compressor Ratio", Kind::floating, 1.5f, 20, 4, { { 4, "4.0:1" }, { 20, "20.0:1" }, { 1.5f, "1.5:1" } } },
    { "satMode", "Saturation Type", Kind::choice, 0, 2, 0, { { 0, "Soft" }, { 1, "Tape" }, { 2, "Tube" } } },
    { "trigger", "Trigger", Kind::choice, 0, 2, 0, { { 0, "Envelope Wrap" }, { 1, "Transient Burst" }, { 2, "Tail Duck" } } },
    { "character", "Character", Kind::choice, 0, 2, 0, { { 0, "Velvet" }, { 1, "Crisp" }, { 2, "Haze" } } },
};

// A skewed range: the plain value reached at normalised 0.5, and the skew that puts it there.
struct CentredRange
{
    const char* id;
    float centre, skew;
};

// Each skew is ln 0.5 / ln((centre - start) / (end - start)); for tone, 250..7500 centred on 2000
// gives ln 0.5 / ln(1750 / 7250) ≈ 0.4877.
const std::vector<CentredRange> centredRanges {
    { "tone", 2000, 0.487656f },      { "l1tone", 2000, 0.487656f },  { "l3tone", 2000, 0.487656f },
    { "l1attack", 30, 0.197489f },    { "l2decay", 250, 0.276878f },  { "l3release", 400, 0.273182f },
    { "pitchSmooth", 40, 0.430677f }, { "pitchGlide", 60, 0.430677f }, { "pitchLow", 100, 0.386853f },
    { "pitchHigh", 800, 0.630930f },  { "compAttack", 10, 0.299851f }, { "compRelease", 150, 0.354358f },
    { "compRatio", 4, 0.346317f },
};
} // namespace

using ParameterLayoutTest = ProcessorFixture;

TEST_F (ParameterLayoutTest, HoldsTheParametersInHostOrderWithVersionHintOne)
{
    const auto expected = expectedParameterOrder();
    const auto& params = processor.getParameters();
    // Both sizes are asserted first, so the indexed comparisons below stay in bounds.
    ASSERT_EQ (params.size(), 113);
    ASSERT_EQ (expected.size(), 113u);

    for (int i = 0; i < params.size(); ++i)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        // Every parameter must be a RangedAudioParameter; positions are reported counting from 1.
        ASSERT_NE (param, nullptr) << "position " << i + 1;
        EXPECT_EQ (param->paramID, expected[(size_t) i]) << "position " << i + 1;
        EXPECT_EQ (param->getVersionHint(), 1) << param->paramID;
    }
}

TEST_F (ParameterLayoutTest, EachParameterHasItsNameKindRangeDefaultAndValueTexts)
{
    for (const auto& c : parameterCases)
    {
        SCOPED_TRACE (c.id);
        auto& param = parameter (c.id);
        const auto& range = param.getNormalisableRange();

        // A length of 100 asks for the whole name.
        EXPECT_EQ (param.getName (100), juce::String (c.name));
        EXPECT_EQ (kindOf (param), c.kind);
        EXPECT_FLOAT_EQ (range.start, c.min);
        EXPECT_FLOAT_EQ (range.end, c.max);
        // The tolerance is 1e-4 of the span in plain units; for tone, 7250 × 1e-4 = 0.725.
        EXPECT_NEAR (param.convertFrom0to1 (param.getDefaultValue()), c.defaultValue, 1.0e-4f * std::abs (c.max - c.min));

        if (c.kind == Kind::floating)
        {
            // Float parameters must be continuous, with no step interval.
            EXPECT_EQ (range.interval, 0.0f);
        }

        for (const auto& [value, text] : c.texts)
            EXPECT_EQ (param.getText (param.convertTo0to1 (value), 0), juce::String (text)) << "value " << value;
    }
}

TEST_F (ParameterLayoutTest, LinearFloatRangesAreUnskewed)
{
    for (auto* id : { "shadow", "width", "output", "ghostGate", "l2level", "l1fine", "l3low", "limitCeil", "limitRelease", "pitchHold" })
    {
        const auto& range = parameter (id).getNormalisableRange();
        // A linear range has skew 1 and no symmetric skew.
        EXPECT_EQ (range.skew, 1.0f) << id;
        EXPECT_FALSE (range.symmetricSkew) << id;
    }
}

TEST_F (ParameterLayoutTest, CentredRangesPutTheCentreAtHalfTravel)
{
    for (const auto& c : centredRanges)
    {
        const auto& param = parameter (c.id);
        const auto& range = param.getNormalisableRange();
        EXPECT_NEAR (range.skew, c.skew, 1.0e-6f) << c.id;
        EXPECT_FALSE (range.symmetricSkew) << c.id;
        // The centre is checked with a relative tolerance, 0.02 Hz for tone.
        EXPECT_NEAR (param.convertFrom0to1 (0.5f), c.centre, c.centre * 1.0e-5f) << c.id;
    }
}

TEST_F (ParameterLayoutTest, EverySoundIsAChoiceOfEachLayer)
{
    for (int layer = 1; layer <= 3; ++layer)
    {
        auto* tex = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("l" + juce::String (layer) + "tex"));
        ASSERT_NE (tex, nullptr);
        // Each layer's sound choice holds numSounds entries, and reports that many steps through
        // the base class.
        ASSERT_EQ (tex->choices.size(), numSounds);
        EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (tex)->getNumSteps(), numSounds);

        for (int i = 0; i < numSounds; ++i)
            EXPECT_EQ (tex->choices[i], juce::String (soundTable[(size_t) i].displayName)) << "layer " << layer << " sound " << i;
    }
}

//==============================================================================
TEST (ParameterIdentifierLists, HoldTheirIdentifiersInOrder)
{
    ASSERT_EQ (layerSuffixes.size(), expectedLayerSuffixes.size());

    for (size_t k = 0; k < layerSuffixes.size(); ++k)
        EXPECT_STREQ (layerSuffixes[k], expectedLayerSuffixes[k]) << k;

    // Six shaping suffixes, and the identifiers listed as user defaults, in order.
    EXPECT_EQ (shapingSuffixes, juce::StringArray ({ "tightness", "pitchLock", "snap", "tone", "distance", "width" }));
    EXPECT_EQ (userDefaultIds, juce::StringArray ({ "pitchMode", "pitchSmooth", "pitchHold", "pitchGlide",
                                                    "pitchLow", "pitchHigh", "pitchSens", "bendRange" }));
}

//==============================================================================
struct TextCase
{
    // A formatter taking a plain value and a maximum length.
    juce::String (*function) (float, int);
    float value;
    const char* text;
};

TEST (ParameterValueTexts, FormatTheirEdgeCases)
{
    // Halves go to the even neighbour here (54.5 → 54, 55.5 → 56, 34.5 → 34). toneText stays in Hz
    // for 999.7, and -0.04 dB shows no minus sign. ghostGateText shows Off below 0.5 and caps at
    // -3 dB. timeText keeps one decimal below 10 and switches to seconds with two decimals from
    // 1000.
    const TextCase cases[] {
        { percentText, 55.0f, "55 %" },         { percentText, 54.5f, "54 %" },        { percentText, 55.5f, "56 %" },
        { percentText, 0.0f, "0 %" },           { percentText, 200.0f, "200 %" },
        { toneText, 2400.0f, "2.4 kHz" },       { toneText, 1000.0f, "1.0 kHz" },      { toneText, 999.7f, "1000 Hz" },
        { toneText, 250.0f, "250 Hz" },         { toneText, 7500.0f, "7.5 kHz" },
        { decibelText, 0.0f, "0.0 dB" },        { decibelText, -44.0f, "-44.0 dB" },   { decibelText, -0.1f, "-0.1 dB" },
        { decibelText, -0.04f, "0.0 dB" },      { centsText, -0.04f, "0.0 ct" },
        { ghostGateText, 0.0f, "Off" },         { ghostGateText, 0.49f, "Off" },       { ghostGateText, 0.5f, "-39.815 dB" },
        { ghostGateText, 50.0f, "-21.5 dB" },   { ghostGateText, 100.0f, "-3 dB" },    { ghostGateText, 150.0f, "-3 dB" },
        { timeText, 0.1f, "0.1 ms" },           { timeText, 9.99f, "10.0 ms" },        { timeText, 10.0f, "10 ms" },
        { timeText, 123.456f, "123.456 ms" },   { timeText, 250.0f, "250 ms" },        { timeText, 999.0f, "999 ms" },
        { timeText, 1000.0f, "1.00 s" },        { timeText, 3000.0f, "3.00 s" },       { timeText, 1234.0f, "1.23 s" },
        { centsText, -100.0f, "-100.0 ct" },    { centsText, 12.34f, "12.3 ct" },
        { roundedCentsText, 35.0f, "35 ct" },   { roundedCentsText, 34.5f, "34 ct" },
        { hertzText, 2400.0f, "2400 Hz" },      { hertzText, 44.6f, "45 Hz" },
        { ratioText, 4.0f, "4.0:1" },           { ratioText, 20.0f, "20.0:1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.function (c.value, 0), juce::String (c.text)) << "value " << c.value;
}

TEST (ParameterValueTexts, IgnoreTheMaximumLength)
{
    // A maximum length shorter than the text is ignored.
    EXPECT_EQ (toneText (2400.0f, 2), "2.4 kHz");
    EXPECT_EQ (timeText (123.456f, 3), "123.456 ms");
}

TEST (ParameterValueTexts, WriteSemitonesWithoutPlusSign)
{
    // Positive semitones carry no plus sign.
    EXPECT_EQ (semitoneText (2, 0), "2 st");
    EXPECT_EQ (semitoneText (-24, 0), "-24 st");
    EXPECT_EQ (semitoneText (0, 0), "0 st");
}

TEST (ParameterIds, LayerIdsAreToldFromGlobalOnes)
{
    // Every identifier that parameterId builds must be recognised as a layer identifier.
    for (int layer = 0; layer < numLayers; ++layer)
        for (size_t k = 0; k < numLayerParameters; ++k)
            EXPECT_TRUE (isLayerParameterId (parameterId (layer, (LayerParameter) k))) << layer << " " << k;

    // Near misses are refused: global identifiers, layers 0 and 4, a missing or extra suffix, and
    // empty text.
    for (const auto* id : { "limitOn", "limitCeil", "limitRelease", "layerMode", "l0on", "l4on", "l1", "l1onx", "", "l" })
        EXPECT_FALSE (isLayerParameterId (id)) << id;
}
