/*
 * Checks EditorHistories::record. A reading's pitch is stored as a MIDI note only when the input
 * level is above the threshold and the pitch is positive. Reductions and confidence are stored at
 * the shared index, which wraps after 240 entries, so after a full round the next slot holds the
 * oldest entry.
 */
#include <EditorHistories.h>

#include <gtest/gtest.h>

namespace
{
// Builds a reading that sets only the pitch and the input level, leaving every other field at its
// default.
PublishedReadings pitchReading (float hz, float level)
{
    PublishedReadings readings;
    readings.pitchHz = hz;
    readings.inputLevel = level;
    return readings;
}

struct PitchCase
{
    const char* name;
    float hz, level, thresholdDb, expectedNote;
};

// A level of 0.1 is -20 dB, which passes -44 dB but not -6 dB. A level of 0.5 is about -6 dB,
// above -44. With a threshold below -100 dB, a level of exactly zero still stores 0, while 1e-7,
// or -140 dB, stores note 69.
const PitchCase pitchCases[] {
    { "A 440 above a -44 dB threshold",      440.0f, 0.1f,  -44.0f, 69.0f },
    { "the same input below -6 dB",          440.0f, 0.1f,   -6.0f,  0.0f },
    { "no pitch at any level",                 0.0f, 1.0f,  -60.0f,  0.0f },
    { "a negative pitch",                   -220.0f, 1.0f,  -60.0f,  0.0f },
    { "one octave down",                     220.0f, 0.5f,  -44.0f, 57.0f },
    { "no threshold below -100 dB, silence", 440.0f, 0.0f, -120.0f,  0.0f },
    { "no threshold below -100 dB, a trace", 440.0f, 1.0e-7f, -120.0f, 69.0f },
};
} // namespace

TEST (HistoryRecord, StoresThePitchAsAMidiNoteOnlyAboveTheThreshold)
{
    for (const auto& c : pitchCases)
    {
        EditorHistories histories;
        histories.record (pitchReading (c.hz, c.level), c.thresholdDb);
        EXPECT_EQ (histories.pitchNote[0], c.expectedNote) << c.name;
    }
}

TEST (HistoryRecord, StoresReductionsAndConfidenceAtTheSharedIndex)
{
    EditorHistories histories;
    // Index 239 is the last of 240 slots, so this record wraps the index to 0.
    histories.nextIndex = 239;

    PublishedReadings readings;
    readings.compGainReductionDb = 4.5f;
    readings.limiterGainReductionDb = 1.25f;
    readings.pitchConfidence = 0.75f;
    histories.record (readings, -44.0f);

    EXPECT_EQ (histories.compGr[239], 4.5f);
    EXPECT_EQ (histories.limiterGr[239], 1.25f);
    EXPECT_EQ (histories.confidence[239], 0.75f);
    EXPECT_EQ (histories.nextIndex, 0) << "the index wraps at 240";
}

TEST (HistoryRecord, AfterAFullRoundTheNextEntryIsTheOldest)
{
    EditorHistories histories;

    // The loop makes 245 records. Ticks 240 to 244 overwrite slots 0 to 4, leaving slot 5 with
    // tick 5 from the first round and the next index at 5.
    for (int tick = 0; tick < 240 + 5; ++tick)
    {
        PublishedReadings readings;
        readings.compGainReductionDb = (float) tick;
        histories.record (readings, -44.0f);
    }

    EXPECT_EQ (histories.nextIndex, 5);
    EXPECT_EQ (histories.compGr[5], 5.0f) << "oldest entry still held";
    EXPECT_EQ (histories.compGr[4], 244.0f) << "newest entry";
}
