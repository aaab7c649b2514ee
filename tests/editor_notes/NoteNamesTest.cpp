/*
 * Checks the note-name helpers: frequencies and fractional MIDI note numbers become a pitch class
 * plus octave, sound table entries become pitch labels, and note names or plain numbers are parsed
 * back into MIDI notes. The octave follows the MIDI convention in which note 60 is C4 and note 0
 * is C-1. Edge cases pin the behaviour down: non-finite or non-positive input, halves, huge
 * values, and indices outside the table. The last test ties the parser to the root slider's text,
 * so every note it shows reads back exactly.
 */
#include "NoteNames.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
struct HzCase
{
    float hz;
    const char* expected;
};

// Each frequency is rounded to its nearest note. For example, 30 Hz lies about 22.51 semitones
// above note 0, so it rounds up to note 23, which is B0.
TEST (NoteNameFromHz, NamesTheNearestNoteWithItsOctave)
{
    const HzCase cases[] = {
        { 440.0f, "A4" },
        { 261.63f, "C4" },
        { 466.16f, "A#4" },
        { 30.0f, "B0" },
        { 8.1758f, "C-1" },            // note 0
        { 7.7169f, "B-1" },            // note -1: the class stays 0..11, the octave truncates
        { 4.0879f, "C-2" },            // note -12
        { 12543.85f, "G9" },           // note 127
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteNameFromHz (c.hz), c.expected) << c.hz << " Hz";
}

// Any input with no usable logarithm falls back to note 0. That covers 0, -0.0, negative values,
// NaN and both infinities.
TEST (NoteNameFromHz, ZeroNegativeAndNonFiniteFrequenciesGiveNoteZero)
{
    const float cases[] = { 0.0f, -0.0f, -440.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() };

    for (auto hz : cases)
        EXPECT_EQ (noteNameFromHz (hz), "C-1") << hz;
}

struct NoteNumberCase
{
    double noteNumber;
    const char* expected;
};

TEST (NoteNameFromNoteNumber, HalvesRoundAwayFromZero)
{
    const NoteNumberCase cases[] = {
        { 60.5, "C#4" },
        { 61.5, "D4" },
        { 59.5, "C4" },
        { 60.49, "C4" },
        { -0.5, "B-1" },
        { -11.5, "C-2" },
        { 0.49, "C-1" },
        { std::numeric_limits<double>::quiet_NaN(), "C-1" },
        { std::numeric_limits<double>::infinity(), "C-1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteNameFromNoteNumber (c.noteNumber), c.expected) << c.noteNumber;
}

// The rounding of values far beyond the int range must not overflow its conversion. The test only
// requires that ±1e300 give the same name as ±1e9.
TEST (NoteNameFromNoteNumber, HugeNumbersDoNotOverflowTheRounding)
{
    EXPECT_EQ (noteNameFromNoteNumber (1.0e300), noteNameFromNoteNumber (1.0e9));
    EXPECT_EQ (noteNameFromNoteNumber (-1.0e300), noteNameFromNoteNumber (-1.0e9));
}

struct LabelCase
{
    int sound;
    const char* expected;
};

// The labels come from the entries of soundTable. A "~" prefix appears on entries below 44, as the
// cases show.
TEST (SoundPitchLabel, LabelsTableEntries)
{
    const LabelCase cases[] = {
        { 0, "TEXTURE" },       // loop texture without a root
        { 12, "~F#2" },
        { 13, "~D7" },
        { 39, "~A#7" },
        { 20, "UNPITCHED" },    // one-shot without a root
        { 24, "C / TRACK" },
        { 31, "C / TRACK" },
        { 44, "C4" },           // no "~" from entry 44 on
        { 46, "C5" },
        { 53, "UNPITCHED" },
        { 152, "C / TRACK" },
        { 175, "C / TRACK" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (soundPitchLabel (c.sound), c.expected) << "sound " << c.sound;
}

// The synth flag and the "C / TRACK" label must agree in both directions for every entry.
TEST (SoundPitchLabel, EverySynthIsTrackedWhateverItsRoot)
{
    for (int i = 0; i < numSounds; ++i)
        EXPECT_EQ (soundPitchLabel (i) == "C / TRACK", soundTable[(size_t) i].synth) << "sound " << i;
}

// An index below 0 reads entry 0, and an index past the end reads the last entry.
TEST (SoundPitchLabel, IndicesOutsideTheTableAreClamped)
{
    EXPECT_EQ (soundPitchLabel (-5), soundPitchLabel (0));
    EXPECT_EQ (soundPitchLabel (1000), soundPitchLabel (numSounds - 1));
}

// The root slider's text rounds the same way as noteNameFromNoteNumber. So 59.5 reads as C4 and
// 60.5 reads as C#4.
TEST (RootNoteText, NamesTheNearestMidiNoteWithHalvesAwayFromZero)
{
    const NoteNumberCase cases[] = {
        { 60.0, "C4" },
        { 61.0, "C#4" },
        { 24.0, "C1" },
        { 96.0, "C7" },
        { 59.5, "C4" },
        { 60.5, "C#4" },
        { 60.49, "C4" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rootNoteText (c.noteNumber), c.expected) << c.noteNumber;
}

struct ParseCase
{
    const char* text;
    double expected;
};

// Letters are read without regard to case, and "#" and "b" act as accidentals. Spaces around and
// inside the name are ignored, and a missing octave counts as octave 0, so "C" gives 12. Text made
// only of digits is read as a note number. Anything unreadable, such as "H4", gives 0. In "bb3"
// the first b is the letter, so it reads as B flat 3, which is 58.
TEST (ParseNoteName, ReadsNoteNamesAndPlainNumbers)
{
    const ParseCase cases[] = {
        { "C4", 60.0 },
        { "c#4", 61.0 },
        { "Bb2", 46.0 },
        { "bb3", 58.0 },
        { "A3", 57.0 },
        { "E-1", 4.0 },
        { "C", 12.0 },
        { "C#", 13.0 },
        { "  d4 ", 62.0 },
        { "C 4", 60.0 },
        { "72", 72.0 },
        { "x", 0.0 },
        { "", 0.0 },
        { "H4", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseNoteName (c.text), c.expected) << '"' << c.text << '"';
}

// Results are clamped to the MIDI range 0..127. For example, "B#9" works out to 12 × 10 + 11 + 1 =
// 132, which becomes 127, and "Cb-1" works out to -1, which becomes 0.
TEST (ParseNoteName, HugeNumbersNeverOverflowAndStayMidiNotes)
{
    const ParseCase cases[] = {
        { "C9999999999", 127.0 },
        { "C-9999999999", 0.0 },
        { "9999999999", 127.0 },
        { "-99999999999999999999", 0.0 },
        { "B#9", 127.0 },
        { "Cb-1", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseNoteName (c.text), c.expected) << '"' << c.text << '"';

    // An octave of 400 digits is beyond any integer type, so it must still clamp to 127 rather
    // than wrap.
    const auto manyDigits = "C" + std::string (400, '9');
    EXPECT_EQ (parseNoteName (manyDigits), 127.0);
}

// Every note from 0 to 127 that rootNoteText writes must parse back to the same note.
TEST (ParseNoteName, ReadsBackEveryNoteTheRootSliderShows)
{
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (parseNoteName (rootNoteText (note)), (double) note) << rootNoteText (note);
}
} // namespace
