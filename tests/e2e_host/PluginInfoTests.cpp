// The built VST3 as a host sees it: identity, buses, parameters, programs, latency and tail.
#include "FactoryPresets.h"
#include "HostRunner.h"

#include <gtest/gtest.h>

using namespace hostrunner;

namespace
{
// Runs the host's info command on the built plug-in and parses its output as JSON. Extra arguments
// such as --rate follow the plug-in path.
juce::var runInfo (const juce::StringArray& extra = {})
{
    juce::StringArray arguments { "info", pluginPath() };
    arguments.addArray (extra);
    const auto result = runHost (arguments);
    EXPECT_EQ (result.exitCode, 0) << result.output;
    // The exit code is checked, but the output is parsed whatever it was.
    return juce::JSON::parse (result.output);
}

class PluginInfo : public ::testing::Test
{
protected:
    // The host runs once for the whole suite, and every test reads the same parsed result.
    static void SetUpTestSuite() { info = new juce::var (runInfo()); }
    static void TearDownTestSuite() { delete info; info = nullptr; }

    // Looks up a parameter entry by its position in the host's list.
    static const juce::var& parameter (int index) { return (*info)["parameters"][index]; }

    static juce::var* info;
};

juce::var* PluginInfo::info = nullptr;
} // namespace

TEST_F (PluginInfo, PresentsItsIdentity)
{
    EXPECT_EQ ((*info)["name"].toString(), "Velunder");
    EXPECT_EQ ((*info)["vendor"].toString(), "Orvane Audio");
    EXPECT_EQ ((*info)["version"].toString(), "1.3.0");
    EXPECT_EQ ((*info)["category"].toString(), "Fx|Modulation");
    EXPECT_TRUE ((bool) (*info)["acceptsMidi"]);
    EXPECT_FALSE ((bool) (*info)["producesMidi"]);
    EXPECT_TRUE ((bool) (*info)["hasEditor"]);
    // The host must see a 30-second tail.
    EXPECT_DOUBLE_EQ ((double) (*info)["tailSeconds"], 30.0);
}

TEST_F (PluginInfo, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    const auto* layouts = (*info)["layouts"].getArray();
    ASSERT_NE (layouts, nullptr);
    juce::StringArray names;
    for (const auto& layout : *layouts)
        names.add (layout.toString());
    // Only matching pairs are listed, mono in with mono out and stereo in with stereo out, in that
    // order.
    EXPECT_EQ (names.joinIntoString (","), "mono/mono,stereo/stereo");
}

TEST_F (PluginInfo, ListsItsParametersThenTheWrappersOwn)
{
    const auto* parameters = (*info)["parameters"].getArray();
    ASSERT_NE (parameters, nullptr);
    // 113 of the plug-in's own parameters come first, then the 2 wrapper ones, then 16 × 130 =
    // 2080 "MIDI CC" entries: 2195 in all.
    ASSERT_EQ (parameters->size(), 113 + 2 + 16 * 130);

    // All 113 of the plug-in's own parameters must be automatable.
    for (int i = 0; i < 113; ++i)
        EXPECT_TRUE ((bool) parameter (i)["automatable"]) << i;

    EXPECT_EQ (parameter (113)["name"].toString(), "Bypass");
    EXPECT_EQ (parameter (114)["name"].toString(), "Program");

    // Every entry from index 115 on must be a "MIDI CC" entry that is not automatable.
    for (int i = 115; i < parameters->size(); ++i)
    {
        EXPECT_TRUE (parameter (i)["name"].toString().startsWith ("MIDI CC ")) << i;
        EXPECT_FALSE ((bool) parameter (i)["automatable"]) << i;
    }
}

TEST_F (PluginInfo, ParametersCarryTheirIdentifierNameAndDefault)
{
    struct Row { int index; const char* identifier; const char* name; const char* defaultText; };
    // Rows are spread over the whole list. Each layer block is 25 wide: l1on is at 15 and l2on at
    // 40, and "tex" moves from 17 to 42 to 67. The last layer ends at 89, so compOn sits at 90.
    const Row rows[] = {
        { 0,   "shadow",      "Shadow",                        "55 %" },
        { 4,   "tone",        "Color Tone",                    "2.4 kHz" },
        { 8,   "output",      "Output",                        "0.0 dB" },
        { 11,  "threshold",   "Threshold",                     "-44.0 dB" },
        { 12,  "layerMode",   "Independent layer processing",  "On" },
        { 13,  "ghostGate",   "Ghost Gate",                    "Off" },
        { 14,  "bendRange",   "MIDI Bend Range",               "2 st" },
        { 15,  "l1on",        "Layer 1 On",                    "On" },
        { 17,  "l1tex",       "Layer 1 Sound",                 "Crushed Leaves" },
        { 30,  "l1tone",      "Layer 1 Tone",                  "2400 Hz" },
        { 40,  "l2on",        "Layer 2 On",                    "Off" },
        { 42,  "l2tex",       "Layer 2 Sound",                 "Oxide Tape" },
        { 67,  "l3tex",       "Layer 3 Sound",                 "Cowbell 808" },
        { 75,  "l3transpose", "Layer 3 Transpose",             "0 st" },
        { 76,  "l3fine",      "Layer 3 Fine",                  "0.0 ct" },
        { 85,  "l3high",      "Layer 3 high",                  "0.0 dB" },
        { 89,  "l3character", "Layer 3 Character",             "Velvet" },
        { 90,  "compOn",      "Compressor",                    "Off" },
        { 99,  "limitRelease","Limiter Release",               "80 ms" },
        { 100, "pitchMode",   "Pitch Mode",                    "Notes (sync)" },
        { 102, "pitchHold",   "Note Hold",                     "35 ct" },
        { 104, "pitchLow",    "Lowest Note",                   "45 Hz" },
        { 109, "compRatio",   "Compressor Ratio",              "4.0:1" },
        { 112, "character",   "Character",                     "Velvet" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.identifier);
        EXPECT_EQ (parameter (row.index)["index"].operator int(), row.index);
        // Identifiers are compared in the form vst3Id turns them into.
        EXPECT_EQ (parameter (row.index)["id"].toString(), vst3Id (row.identifier));
        EXPECT_EQ (parameter (row.index)["name"].toString(), row.name);
        // The default is checked as the host shows it in text, with its units, for example "2.4
        // kHz" or "4.0:1".
        EXPECT_EQ (parameter (row.index)["defaultText"].toString(), row.defaultText);
    }
}

TEST_F (PluginInfo, ListsTheFactoryProgramsAndStartsOnTheSecond)
{
    const auto* programs = (*info)["programs"].getArray();
    ASSERT_NE (programs, nullptr);
    // The count the host reports and the length of the list must both be 76.
    ASSERT_EQ ((int) (*info)["programCount"], 76);
    ASSERT_EQ (programs->size(), 76);

    for (int i = 0; i < 76; ++i)
        EXPECT_EQ ((*programs)[i].toString(), juce::String (factoryPresets[(size_t) i].name)) << i;

    // Index 1 means the plug-in starts on the second factory program, not the first.
    EXPECT_EQ ((int) (*info)["currentProgram"], 1);
}

TEST (PluginLatency, IsZeroWithTheLimiterOff)
{
    // No --set is given, so the start-up state must report zero latency at both rates.
    for (const auto rate : { "44100", "96000" })
        EXPECT_EQ ((int) runInfo ({ "--rate", rate })["latency"], 0) << rate;
}
