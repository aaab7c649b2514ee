/*
 * Checks the contents of soundTable and its two index helpers: how many loops, one-shots and synth
 * sounds there are overall and per category, which indices hold which kind, the root-note rule of
 * each kind, how the later sounds are numbered, that names and ids are unique, a set of rows field
 * by field, and what clampSoundIndex and synthVoiceType return. A loop is a sound with neither the
 * oneShot nor the synth flag, so the three kinds split the table with no overlap. The tests share
 * only isLoop and laterGroups, so they can run in any order.
 */
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace
{
// A loop is identified by the absence of both flags, not by a flag of its own.
bool isLoop (const SoundInfo& s) { return ! s.oneShot && ! s.synth; }

// Expected tallies for one category. In each row, loops, oneShots and synths add up to sounds; for
// category 0 that is 6 + 18 + 0 = 24.
struct CategoryCounts
{
    int category, sounds, loops, oneShots, synths;
};

// An inclusive index range [first, last] whose ids read "new_<word>_<position>". Its variants are
// the position plus variantOffset, so synth sound 175 (position 23) expects variant 31.
struct LaterGroup
{
    const char* word;
    int category, first, last, variantOffset;
};

// The later sounds, grouped by category in table order.
constexpr LaterGroup laterGroups[] {
    { "nature", 0, 44, 61, 0 },   { "analog", 1, 62, 76, 0 },  { "mech", 2, 77, 91, 0 },
    { "impact", 3, 92, 115, 0 },  { "perc", 5, 116, 151, 0 },  { "synth", 4, 152, 175, 8 },
};
} // namespace

TEST (SoundTable, CountsByKindAndCategory)
{
    // The rows add up to the totals checked below: 24+20+20+32+32+48 = 176 sounds, 6+5+2 = 13
    // loops and 32 synths.
    constexpr CategoryCounts expected[] {
        { 0, 24, 6, 18, 0 }, { 1, 20, 5, 15, 0 }, { 2, 20, 2, 18, 0 },
        { 3, 32, 0, 32, 0 }, { 4, 32, 0, 0, 32 }, { 5, 48, 0, 48, 0 },
    };

    int loops = 0, oneShots = 0, synths = 0;

    for (const auto& s : soundTable)
    {
        loops += isLoop (s) ? 1 : 0;
        oneShots += s.oneShot ? 1 : 0;
        synths += s.synth ? 1 : 0;
    }

    EXPECT_EQ (soundTable.size(), 176u);
    EXPECT_EQ (loops, 13);
    EXPECT_EQ (oneShots, 131);
    EXPECT_EQ (synths, 32);

    for (const auto& e : expected)
    {
        CategoryCounts counted { e.category, 0, 0, 0, 0 };

        for (const auto& s : soundTable)
        {
            if (s.category != e.category)
                continue;

            ++counted.sounds;
            counted.loops += isLoop (s) ? 1 : 0;
            counted.oneShots += s.oneShot ? 1 : 0;
            counted.synths += s.synth ? 1 : 0;
        }

        SCOPED_TRACE ("category " + std::to_string (e.category));
        EXPECT_EQ (counted.sounds, e.sounds);
        EXPECT_EQ (counted.loops, e.loops);
        EXPECT_EQ (counted.oneShots, e.oneShots);
        EXPECT_EQ (counted.synths, e.synths);
    }
}

TEST (SoundTable, KindsLieAtTheirIndices)
{
    for (int i = 0; i < numSounds; ++i)
    {
        const auto& s = soundTable[(size_t) i];
        // Loops sit at indices 0–11 and 14, which makes 13. Synths sit at 24–31 and 152–175, which
        // makes 8 + 24 = 32. Every other index must be a one-shot.
        const bool loop = (i <= 11 || i == 14);
        const bool synth = (i >= 24 && i <= 31) || i >= 152;

        SCOPED_TRACE ("sound " + std::to_string (i));
        EXPECT_FALSE (s.oneShot && s.synth);
        EXPECT_EQ (isLoop (s), loop);
        EXPECT_EQ (s.synth, synth);
        EXPECT_EQ (s.oneShot, ! loop && ! synth);
    }
}

TEST (SoundTable, PitchRulesOfEachKind)
{
    for (int i = 0; i < numSounds; ++i)
    {
        const auto& s = soundTable[(size_t) i];
        SCOPED_TRACE ("sound " + std::to_string (i));

        // A loop carries no root note (-1) and a synth always uses 60. A one-shot either has no
        // root note or has a MIDI note from 0 to 127.
        if (isLoop (s))
            EXPECT_EQ (s.rootNote, -1);
        else if (s.synth)
            EXPECT_EQ (s.rootNote, 60);
        else
            EXPECT_TRUE (s.rootNote == -1 || (s.rootNote >= 0 && s.rootNote <= 127));
    }
}

TEST (SoundTable, FirstSoundsHaveNoVariant)
{
    // Indices 0–43 come before the first laterGroups range, and none of them has a variant.
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ (soundTable[(size_t) i].variant, -1) << "sound " << i;
}

TEST (SoundTable, LaterSoundsAreNumberedWithinTheirCategory)
{
    int covered = 0;

    for (const auto& group : laterGroups)
    {
        for (int i = group.first; i <= group.last; ++i)
        {
            const auto& s = soundTable[(size_t) i];
            // The position counts from 0 within the group. Index 53 in the nature group is 53 − 44
            // = 9, which expects "new_nature_9" and variant 9.
            const auto position = i - group.first;
            SCOPED_TRACE ("sound " + std::to_string (i));

            EXPECT_EQ (std::string (s.id), "new_" + std::string (group.word) + "_" + std::to_string (position));
            EXPECT_EQ (s.category, group.category);
            EXPECT_EQ (s.variant, position + group.variantOffset);
            ++covered;
        }
    }

    // The group sizes are 18+15+15+24+36+24 = 132 = 176 − 44, so the ranges reach the end of the
    // table.
    EXPECT_EQ (covered, numSounds - 44);
}

TEST (SoundTable, NamesAndIdentifiersAreUnique)
{
    // The display names are the "tex" choice texts, so a host's text-to-value lookup needs them distinct.
    std::set<std::string> names, ids;

    for (const auto& s : soundTable)
    {
        // ASSERT ends the test here, before a null pointer could reach std::string.
        ASSERT_NE (s.id, nullptr);
        ASSERT_NE (s.displayName, nullptr);
        EXPECT_FALSE (std::string (s.displayName).empty());
        names.insert (s.displayName);
        ids.insert (s.id);
    }

    // A set keeps one copy of each value, so a size of 176 means no duplicates.
    EXPECT_EQ (names.size(), 176u);
    EXPECT_EQ (ids.size(), 176u);
}

TEST (SoundTable, NamedEntriesFieldByField)
{
    struct Row
    {
        int index;
        const char* id;
        const char* displayName;
        int category;
        bool oneShot, synth;
        int rootNote, variant;
    };

    constexpr Row rows[] {
        { 0, "leaves", "Crushed Leaves", 0, false, false, -1, -1 },
        { 12, "keys", "Felt Key Thump", 2, true, false, 42, -1 },
        { 13, "coin", "Coin Ring", 2, true, false, 98, -1 },
        { 14, "leather", "Leather Creak", 2, false, false, -1, -1 },
        { 24, "sub", "Sub Sine", 4, false, true, 60, -1 },
        { 31, "string", "Plucked String", 4, false, true, 60, -1 },
        { 39, "triangle", "Triangle", 5, true, false, 106, -1 },
        { 53, "new_nature_9", "Sand Puff", 0, true, false, -1, 9 },
        { 116, "new_perc_0", "Sub Knock", 5, true, false, 48, 0 },
        { 151, "new_perc_35", "Triangle Tick", 5, true, false, 72, 35 },
        { 175, "new_synth_23", "Resonant Zap", 4, false, true, 60, 31 },
    };

    for (const auto& r : rows)
    {
        const auto& s = soundTable[(size_t) r.index];
        SCOPED_TRACE ("sound " + std::to_string (r.index));
        EXPECT_STREQ (s.id, r.id);
        EXPECT_STREQ (s.displayName, r.displayName);
        EXPECT_EQ (s.category, r.category);
        EXPECT_EQ (s.oneShot, r.oneShot);
        EXPECT_EQ (s.synth, r.synth);
        EXPECT_EQ (s.rootNote, r.rootNote);
        EXPECT_EQ (s.variant, r.variant);
    }
}

TEST (SoundTable, OutOfRangeIndicesClampToTheEnds)
{
    // Negative inputs, including INT_MIN, must give 0. Anything past 175, up to INT_MAX, must give
    // the last index.
    constexpr std::pair<int, int> cases[] {
        { -3, 0 }, { -1, 0 }, { INT_MIN, 0 }, { 0, 0 }, { 87, 87 },
        { 175, 175 }, { 176, 175 }, { 400, 175 }, { INT_MAX, 175 },
    };

    for (const auto& [index, expected] : cases)
        EXPECT_EQ (clampSoundIndex (index), expected) << "index " << index;
}

TEST (SoundTable, SynthVoiceTypesRunFromZeroToThirtyOne)
{
    std::set<int> types;

    // synthVoiceType is called only for synth indices. Getting 32 distinct types from 0 to 31 out
    // of 32 synths means the mapping is one-to-one: 24–31 give 0–7 and 152–175 give 8–31.
    for (int i = 0; i < numSounds; ++i)
        if (soundTable[(size_t) i].synth)
            types.insert (synthVoiceType (i));

    EXPECT_EQ (types.size(), 32u);
    EXPECT_EQ (*types.begin(), 0);
    EXPECT_EQ (*types.rbegin(), 31);

    EXPECT_EQ (synthVoiceType (24), 0);
    EXPECT_EQ (synthVoiceType (31), 7);
    EXPECT_EQ (synthVoiceType (152), 8);
    EXPECT_EQ (synthVoiceType (175), 31);
}
