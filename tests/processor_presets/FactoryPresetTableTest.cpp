/*
 * Checks the factoryPresets table on its own terms. The checks cover the program names the host
 * sees through getProgramName and the table's name field, and the category blocks in menu order.
 * They also cover each field against the range of the parameter it feeds, and every field of a few
 * chosen rows. Only the name test builds a processor; the others read the table and soundTable
 * directly.
 */
#include "FactoryPresets.h"
#include "SoundTable.h"
#include "VelunderProcessor.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
// Names a category with an inclusive range of table rows.
struct CategoryRows
{
    const char* category;
    int first, last;
};

// The ranges follow menu order, each starting one row after the previous one ends, and together
// they span rows 0 to 75.
constexpr CategoryRows categoryRows[] {
    { "Init", 0, 0 },
    { "Synth & Melodic Leads", 1, 6 },
    { "808 & Sub Bass", 7, 11 },
    { "Plucks & Keys", 12, 16 },
    { "Drums & Percussion", 17, 20 },
    { "Experimental & Foley FX", 21, 24 },
    { "Impacts & Clicks", 25, 34 },
    { "Synth & Perc Layers", 35, 43 },
    { "Clicks", 44, 67 },
    { "Kick, 808 & MIDI", 68, 75 },
};

// -1 switches a layer off; any other value must be a valid index into a table of numSounds
// entries.
bool isSoundOrOff (int sound) { return sound == -1 || (sound >= 0 && sound < numSounds); }
} // namespace

TEST (FactoryPresetTable, HostSeesTheSeventySixProgramNames)
{
    const char* const names[] {
        "INIT", "Soft Focus Lead", "Horizon Saw", "Organic Afro Arp", "Oxide Ribbon Synth",
        "Glass Resonant Lead", "Broken Cassette Pad", "Paper Wrapped 808", "Metallic Reese Growl",
        "Dusty Sub Knock", "Amp Fuzz Bass Layer", "Crispy Transient Sub", "Felt Piano Mechanic",
        "Kalimba Buzz Pluck", "Raindrop Marimba", "Leather String Attack", "Warm Vinyl Rhodes",
        "Afro Shaker Foliage", "Woody Rimshot Halo", "Chain Snare Sizzle", "Gravel Hi-Hat Pocket",
        "Canyon Ghost Choir", "Metallic Comb Drone", "Forest Floor Sidechain", "Pure Crisp Whisper",
        "Wood Knock Pluck", "Fork Click Hats", "Glass Tap Keys", "Ceramic Perc", "Chain Snare",
        "Paper Snare Layer", "Bamboo Rim", "Pure Click", "Coin Ring Pad", "Felt Key Tail",
        "Sub Shadow 808", "FM Glass Pluck", "Organ Ghost Keys", "Detuned Pad Halo", "Double String Pluck",
        "Cowbell Groove", "Agogo Talk", "Triangle Shimmer", "Afro Perc Kit", "Kick Click Tight",
        "Kick Click Wood", "Kick Click Metal", "Kick Click Tuned", "Kick Air Snap", "Relay Kick Tick",
        "Snare Finger Snap", "Snare Palm Click", "Snare Card Flick", "Rim Click Layer", "Hat Pin Tick",
        "Hat Crystal Tick", "Hat Clock Tack", "Hat Seed Crack", "Bass Pluck Click", "Bass Steel Pin",
        "808 Switch Pop", "Pluck Dial Tick", "Pluck Ice Chip", "Keys Latch Snap", "Vinyl Tick Groove",
        "Circuit Click Glitch", "Twig + Pinecone", "Coin Edge Sparkle", "Kick Air Short", "Kick Dry Knock",
        "808 Sub Follow", "808 Rubber Note", "MIDI Pearl Lead", "MIDI Round Bass", "MIDI String Pin",
        "MIDI EP Shadow",
    };
    // The static_assert stops the build if the expected name list does not hold 76 entries.
    static_assert (std::size (names) == 76);

    // This is a plain TEST rather than the fixture, so it sets up JUCE itself before creating the
    // processor.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VelunderProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 76);

    for (int i = 0; i < 76; ++i)
    {
        EXPECT_EQ (processor.getProgramName (i), juce::String (names[i])) << "program " << i;
        EXPECT_STREQ (factoryPresets[(size_t) i].name, names[i]);
    }

    // Indices just outside 0 to 75 return an empty name.
    EXPECT_TRUE (processor.getProgramName (-1).isEmpty());
    EXPECT_TRUE (processor.getProgramName (76).isEmpty());
}

TEST (FactoryPresetTable, CategoriesAreContiguousInMenuOrder)
{
    // covered equals numFactoryPresets only when the group sizes add up to the table length:
    // 1+6+5+5+4+4+10+9+24+8 = 76.
    int covered = 0;

    for (const auto& group : categoryRows)
    {
        for (int i = group.first; i <= group.last; ++i)
        {
            EXPECT_STREQ (factoryPresets[(size_t) i].category, group.category) << "row " << i;
            ++covered;
        }
    }

    EXPECT_EQ (covered, numFactoryPresets);
}

TEST (FactoryPresetTable, EveryValueLiesWithinItsParameterRange)
{
    // A value outside its range would be snapped silently when the preset is applied.
    for (int i = 0; i < numFactoryPresets; ++i)
    {
        const auto& p = factoryPresets[(size_t) i];
        SCOPED_TRACE ("row " + std::to_string (i));

        EXPECT_TRUE (isSoundOrOff (p.layer1Sound));
        EXPECT_TRUE (isSoundOrOff (p.layer2Sound));
        EXPECT_TRUE (isSoundOrOff (p.layer3Sound));
        EXPECT_TRUE (p.character >= 0 && p.character <= 2);
        EXPECT_TRUE (p.trigger >= 0 && p.trigger <= 2);
        EXPECT_TRUE (p.shadow >= 0.0f && p.shadow <= 100.0f);
        EXPECT_TRUE (p.tightness >= 5.0f && p.tightness <= 99.0f);
        EXPECT_TRUE (p.pitchLock >= 0.0f && p.pitchLock <= 100.0f);
        EXPECT_TRUE (p.snap >= 0.0f && p.snap <= 100.0f);
        EXPECT_TRUE (p.tone >= 250.0f && p.tone <= 7500.0f);
        EXPECT_TRUE (p.distance >= 0.0f && p.distance <= 100.0f);
        EXPECT_TRUE (p.width >= 0.0f && p.width <= 200.0f);
        EXPECT_TRUE (p.attack >= 0.1f && p.attack <= 1000.0f);
        EXPECT_TRUE (p.decay >= 5.0f && p.decay <= 3000.0f);
        EXPECT_TRUE (p.sustain >= 0.0f && p.sustain <= 100.0f);
        EXPECT_TRUE (p.release >= 5.0f && p.release <= 5000.0f);
        EXPECT_TRUE (p.layer3Level >= 0.0f && p.layer3Level <= 100.0f);
        // The octave is applied as 12 * layer3Octave semitones of transpose, so it must stay
        // within -2 to 2.
        EXPECT_TRUE (p.layer3Octave * 12 >= -24 && p.layer3Octave * 12 <= 24);
        EXPECT_TRUE (p.output >= -12.0f && p.output <= 6.0f);
        EXPECT_TRUE (p.ghostGate >= 0.0f && p.ghostGate <= 100.0f);
        // Row 0 is the only row with a shadow of exactly 0.
        EXPECT_EQ (p.shadow == 0.0f, i == 0) << "only INIT is silent";
        EXPECT_EQ (p.layer3Octave != 0, i == 36) << "only FM Glass Pluck shifts layer 3";
    }
}

TEST (FactoryPresetTable, NamedRowsFieldByField)
{
    // Exact float equality works here because each field is compared with the literal the table
    // stores.
    const auto& subShadow = factoryPresets[35];
    EXPECT_STREQ (subShadow.name, "Sub Shadow 808");
    EXPECT_EQ (subShadow.layer1Sound, 16);
    EXPECT_EQ (subShadow.layer2Sound, -1);
    EXPECT_EQ (subShadow.layer3Sound, 24);
    EXPECT_EQ (subShadow.layer3Level, 70.0f);
    EXPECT_EQ (subShadow.layer3Octave, 0);
    EXPECT_EQ (subShadow.character, 0);
    EXPECT_EQ (subShadow.shadow, 55.0f);
    EXPECT_EQ (subShadow.tightness, 80.0f);
    EXPECT_EQ (subShadow.pitchLock, 0.0f);
    EXPECT_EQ (subShadow.snap, 50.0f);
    EXPECT_EQ (subShadow.tone, 3000.0f);
    EXPECT_EQ (subShadow.distance, 15.0f);
    EXPECT_EQ (subShadow.width, 110.0f);
    EXPECT_EQ (subShadow.trigger, 1);
    EXPECT_TRUE (subShadow.adsr);
    EXPECT_EQ (subShadow.attack, 1.0f);
    EXPECT_EQ (subShadow.decay, 300.0f);
    EXPECT_EQ (subShadow.sustain, 30.0f);
    EXPECT_EQ (subShadow.release, 300.0f);
    EXPECT_EQ (subShadow.output, 0.0f);
    EXPECT_EQ (subShadow.ghostGate, 0.0f);

    const auto& doubleString = factoryPresets[39];
    EXPECT_STREQ (doubleString.name, "Double String Pluck");
    EXPECT_EQ (doubleString.layer1Sound, 22);
    EXPECT_EQ (doubleString.layer3Sound, 31);
    EXPECT_EQ (doubleString.attack, 0.2f);
    EXPECT_EQ (doubleString.output, -0.5f);

    const auto& glassLead = factoryPresets[5];
    EXPECT_EQ (glassLead.layer1Sound, 13);
    EXPECT_EQ (glassLead.layer2Sound, 2);
    EXPECT_EQ (glassLead.character, 1);
    EXPECT_EQ (glassLead.pitchLock, 88.0f);
    EXPECT_EQ (glassLead.tone, 4600.0f);
    EXPECT_FALSE (glassLead.adsr);

    // Row 72 checks layer sounds far into soundTable, together with its level and ghostGate.
    const auto& pearl = factoryPresets[72];
    EXPECT_EQ (pearl.layer1Sound, 93);
    EXPECT_EQ (pearl.layer3Sound, 156);
    EXPECT_EQ (pearl.layer3Level, 55.0f);
    EXPECT_EQ (pearl.ghostGate, 15.0f);
}
