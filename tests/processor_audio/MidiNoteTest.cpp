/*
 * Tests how MIDI events become a stack of held notes, an active note, a pitch bend and a
 * one-second release countdown, and how these reach the engine's midiHz and the published values.
 * Each test feeds blocks through processSilence and reads internal state through
 * ProcessorTestAccess. The table test resets the stack, active note and countdown before each
 * case, so the cases do not depend on one another. SetUp prepares 48000 Hz, so the one-second
 * countdown is 48000 samples.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <vector>

namespace
{
float noteHz (int note)
{
    // Equal temperament with note 69 at 440 Hz: note 81 gives 440 × 2^(12/12) = 880, and note 57
    // gives 220.
    return 440.0f * std::pow (2.0f, (float) (note - 69) / 12.0f);
}

std::vector<int> heldNotesOf (const VelunderProcessor& processor)
{
    // Copies only the first heldNoteCount entries, oldest first, into a vector so gtest can
    // compare them with a case's list. Entries past the count are ignored.
    return { ProcessorTestAccess::heldNotes (processor).begin(), ProcessorTestAccess::heldNotes (processor).begin() + ProcessorTestAccess::heldNoteCount (processor) };
}

// Inclusive range on channel 1 at velocity 100: notesOn (40, 56) yields 17 note-ons.
std::vector<juce::MidiMessage> notesOn (int first, int last)
{
    std::vector<juce::MidiMessage> messages;

    for (int note = first; note <= last; ++note)
        messages.push_back (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));

    return messages;
}

// Releases from last down to first inclusive, so the newest note is released first.
std::vector<juce::MidiMessage> notesOffDescending (int last, int first)
{
    std::vector<juce::MidiMessage> messages;

    for (int note = last; note >= first; --note)
        messages.push_back (juce::MidiMessage::noteOff (1, note));

    return messages;
}

// Takes the first list by value and appends the second to it.
std::vector<juce::MidiMessage> concat (std::vector<juce::MidiMessage> a, const std::vector<juce::MidiMessage>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

juce::MidiMessage on (int note, int channel = 1)   { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
juce::MidiMessage off (int note, int channel = 1)  { return juce::MidiMessage::noteOff (channel, note); }

// One row of the held-note table: the events, then the expected active note (-1 for none), the
// held notes oldest first, and the countdown. The countdown is -1 while notes are held, 48000
// after the last release, and 0 after an all-notes-off.
struct NoteStackCase
{
    const char* name;
    std::vector<juce::MidiMessage> events;
    int activeNote;
    std::vector<int> held;
    int releaseCountdown;
};

const std::vector<NoteStackCase>& noteStackCases()
{
    // A 300-byte SysEx message checks that a long message that is not a note is skipped.
    const std::vector<juce::uint8> sysExBody (300, 0x22);

    // Built once on first call. The 17-note rows show the stack keeps 16 entries: notes 40..56
    // leave 41..56. Releasing 56 down to 41 then leaves 41 as the sounding note, and 40 never
    // comes back.
    static const std::vector<NoteStackCase> cases {
        { "note-on holds the note", { on (60) }, 60, { 60 }, -1 },
        { "a newer note takes over", { on (60), on (64) }, 64, { 60, 64 }, -1 },
        { "releasing the newest returns to the previous", { on (60), on (64), off (64) }, 60, { 60 }, -1 },
        { "releasing a middle note keeps the newest", { on (60), on (64), on (67), off (64) }, 67, { 60, 67 }, -1 },
        { "pressing a held note again moves it to the top", { on (60), on (64), on (60) }, 60, { 64, 60 }, -1 },
        { "releasing an unheld note reselects the newest", { on (60), on (64), off (50) }, 64, { 60, 64 }, -1 },
        { "the last release keeps the note for one second", { on (60), off (60) }, 60, {}, 48000 },
        { "velocity 0 note-on releases", { on (60), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) }, 60, {}, 48000 },
        { "one note on two channels is one entry", { on (60, 1), on (60, 2), off (60, 1) }, 60, {}, 48000 },
        { "a release with nothing held restarts the countdown", { off (60) }, -1, {}, 48000 },
        { "all-notes-off ends held notes at once", { on (60), on (64), juce::MidiMessage::allNotesOff (3) }, -1, {}, 0 },
        { "all-sound-off ends held notes at once", { on (60), juce::MidiMessage::allSoundOff (1) }, -1, {}, 0 },
        { "all-notes-off ends a released note at once", { on (60), off (60), juce::MidiMessage::allNotesOff (1) }, -1, {}, 0 },
        { "other messages change nothing",
          { on (60), juce::MidiMessage::programChange (1, 5), juce::MidiMessage::controllerEvent (1, 7, 100),
            juce::MidiMessage::channelPressureChange (1, 80), juce::MidiMessage::createSysExMessage (sysExBody.data(), (int) sysExBody.size()) },
          60, { 60 }, -1 },
        { "a 17th note pushes out the oldest", notesOn (40, 56), 56, [] { std::vector<int> v; for (int n = 41; n <= 56; ++n) v.push_back (n); return v; }(), -1 },
        { "a pushed-out note does not return", concat (notesOn (40, 56), notesOffDescending (56, 41)), 41, {}, 48000 },
    };

    return cases;
}
} // namespace

//==============================================================================
class MidiNotes : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        // A 64-sample block at 48000 Hz. The bend range of 2 sets the starting bend range for
        // every test here.
        prepare (48000.0, blockSize);
        setPlain ("bendRange", 2.0f);
    }

    /** Runs a block whose events all sit at its end, so they are handled after it is rendered. */
    void handleAfterBlock (const std::vector<juce::MidiMessage>& events)
    {
        juce::MidiBuffer midi;

        for (const auto& message : events)
            midi.addEvent (message, blockSize);

        processSilence (blockSize, midi);
    }

    static constexpr int blockSize = 64;
};

TEST_F (MidiNotes, HeldNoteStackFollowsNoteEvents)
{
    for (const auto& c : noteStackCases())
    {
        SCOPED_TRACE (c.name);
        // The reset is needed because the fixture and processor are shared by all rows.
        ProcessorTestAccess::heldNoteCount (processor) = 0;
        ProcessorTestAccess::activeNote (processor) = -1;
        ProcessorTestAccess::noteReleaseCountdown (processor) = 0;

        handleAfterBlock (c.events);
        EXPECT_EQ (ProcessorTestAccess::activeNote (processor), c.activeNote);
        EXPECT_EQ (heldNotesOf (processor), c.held);
        EXPECT_EQ (ProcessorTestAccess::noteReleaseCountdown (processor), c.releaseCountdown);

        // A second block renders with the new state, so midiHz now reflects the row's active note.
        processSilence (blockSize);
        // With no active note, both the expected value and the tolerance are 0, so midiHz must be
        // exactly 0.
        const auto expectedHz = c.activeNote >= 0 ? noteHz (c.activeNote) : 0.0f;
        EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, expectedHz, expectedHz * 1.0e-6f);
        EXPECT_EQ (processor.readPublishedValues().midiNote, c.activeNote);
        // While a note is active, the published pitch is the note's frequency. Otherwise it falls
        // back to the engine's tracked pitch.
        EXPECT_FLOAT_EQ (processor.readPublishedValues().pitchHz, c.activeNote >= 0 ? expectedHz : ProcessorTestAccess::engine (processor).trackedHz);
    }
}

TEST_F (MidiNotes, NoteOnTellsTheEngineANewNoteBegan)
{
    ProcessorTestAccess::engine (processor).newNote = false;
    handleAfterBlock ({ on (60) });
    EXPECT_TRUE (ProcessorTestAccess::engine (processor).newNote);

    ProcessorTestAccess::engine (processor).newNote = false;
    // A note-on on channel 2 sets newNote, even for a note number just released on channel 1. The
    // pitch wheel that follows does not clear it.
    handleAfterBlock ({ off (60), on (60, 2), juce::MidiMessage::pitchWheel (1, 0) });
    EXPECT_TRUE (ProcessorTestAccess::engine (processor).newNote);

    ProcessorTestAccess::engine (processor).newNote = false;
    // A release, an all-notes-off and a wheel move do not set newNote.
    handleAfterBlock ({ off (60), juce::MidiMessage::allNotesOff (1), juce::MidiMessage::pitchWheel (1, 100) });
    EXPECT_FALSE (ProcessorTestAccess::engine (processor).newNote);
}

//==============================================================================
struct BendCase
{
    // Bend range in semitones, raw 14-bit wheel value, MIDI note, and the frequency expected once
    // the bent note renders.
    float bendRange;
    int wheel;
    int note;
    float expectedHz;
};

TEST_F (MidiNotes, PitchWheelBendsByTheBendRange)
{
    // The bend is (wheel - 8192) / 8192 times the range: 0 gives -1 and 12288 gives +0.5. So range
    // 7 at 12288 shifts by 3.5 semitones, range 24 at 0 takes note 81 (880 Hz) down to 220 Hz, and
    // range 0 leaves 440 Hz.
    const BendCase cases[] {
        { 2.0f, 16383, 69, 493.8765f },   // not quite two semitones: the wheel stops at 8191 / 8192
        { 2.0f, 0, 69, 391.9954f },
        { 2.0f, 8192, 69, 440.0f },
        { 12.0f, 0, 69, 220.0f },
        { 0.0f, 16383, 69, 440.0f },
        { 24.0f, 0, 81, 220.0f },
        { 7.0f, 8192 + 4096, 60, noteHz (60) * std::pow (2.0f, 3.5f / 12.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "range " << c.bendRange << ", wheel " << c.wheel << ", note " << c.note);
        setPlain ("bendRange", c.bendRange);
        // All-notes-off clears the previous row's note so the new note-on becomes active. The
        // wheel is handled before the note because events at one position are handled in order.
        handleAfterBlock ({ juce::MidiMessage::allNotesOff (1), juce::MidiMessage::pitchWheel (1, c.wheel), on (c.note) });
        processSilence (blockSize);
        EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, c.expectedHz, 0.002f);
        EXPECT_NEAR (processor.readPublishedValues().pitchHz, c.expectedHz, 0.002f);
    }
}

TEST_F (MidiNotes, PitchBendOutlivesNotesAndAllNotesOff)
{
    handleAfterBlock ({ juce::MidiMessage::pitchWheel (1, 16383), on (60), off (60), juce::MidiMessage::allNotesOff (1) });
    // The bend is stored as a fraction, so 16383 gives 8191/8192. It survives the note's release
    // and an all-notes-off.
    EXPECT_FLOAT_EQ (ProcessorTestAccess::pitchBend (processor), 8191.0f / 8192.0f);

    handleAfterBlock ({ on (69) });
    processSilence (blockSize);
    // The kept bend raises the next note 69 by 8191/8192 of two semitones.
    EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, 493.8765f, 0.002f);
}

TEST_F (MidiNotes, BendRangeChangesReachTheNextStretch)
{
    handleAfterBlock ({ juce::MidiMessage::pitchWheel (1, 0), on (69) });
    processSilence (blockSize);
    // Wheel 0 at range 2 bends note 69 down two semitones to about 392 Hz.
    EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, 391.9954f, 0.002f);

    setPlain ("bendRange", 12.0f);
    // With no new MIDI, the range change alone moves midiHz to 220 Hz, so the range is read again
    // for each block rather than fixed at note-on.
    processSilence (blockSize);
    EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, 220.0f, 0.002f);
}

//==============================================================================
struct CountdownCase
{
    double sampleRate;
    int blockSize;
    // A block counts as sounding when midiHz is still above zero after it has been processed.
    int soundingBlocks;   // blocks, from the one that starts with the release, that still carry the note
};

class ReleaseCountdown : public ProcessorFixture, public testing::WithParamInterface<CountdownCase> {};

TEST_P (ReleaseCountdown, LastsWholeStretchesUntilOneSecondRunsOut)
{
    const auto c = GetParam();
    // This fixture has no SetUp, so each run prepares at its own rate and block size.
    prepare (c.sampleRate, c.blockSize);

    processSilence (c.blockSize, midiAt ({ { noteOn (60), 0 } }));
    auto midi = midiAt ({ { noteOff (60), 0 } });

    int sounding = 0;

    // Ten extra blocks check that the note neither outlasts its count nor returns later.
    for (int block = 0; block < c.soundingBlocks + 10; ++block)
    {
        processSilence (c.blockSize, midi);
        // Cleared so the release is sent only in the first loop block.
        midi.clear();

        if (ProcessorTestAccess::engine (processor).midiHz > 0.0f)
        {
            // A sounding block after a silent one would break this match, so the sounding blocks
            // must be one unbroken run from the release.
            EXPECT_EQ (sounding, block) << "the note came back";
            ++sounding;
        }
    }

    EXPECT_EQ (sounding, c.soundingBlocks);
    EXPECT_EQ (processor.readPublishedValues().midiNote, -1);
    EXPECT_EQ (ProcessorTestAccess::activeNote (processor), -1);
    EXPECT_EQ (ProcessorTestAccess::noteReleaseCountdown (processor), 0);
}

// The count fits ceil(rate / block) - 1. At 48000 Hz with 512-sample blocks, 384 samples remain
// after 93 blocks and the 94th uses them up, giving 93. With 480-sample blocks, exactly 0 remain
// after 100 blocks, giving 99.
INSTANTIATE_TEST_SUITE_P (BlockSizes, ReleaseCountdown, testing::Values (
    CountdownCase { 48000.0, 512, 93 },
    CountdownCase { 48000.0, 480, 99 },
    CountdownCase { 48000.0, 1024, 46 },
    CountdownCase { 48000.0, 1, 47999 },
    CountdownCase { 44100.0, 512, 86 },
    CountdownCase { 44100.0, 441, 99 },
    CountdownCase { 44100.0, 1024, 43 }));

//==============================================================================
struct OffsetCase
{
    int offset;
    int laterSoundingBlocks;
};

TEST_F (MidiNotes, StretchesAreCutExactlyAtEventOffsets)
{
    // A release at offset p starts the one-second countdown after the first p samples, so the
    // rest of its block counts 512 - p samples: the note outlives one more 512-sample block
    // exactly when 48000 - (512 - p) is not a multiple of 512 above 92 x 512.
    const OffsetCase cases[] {
        { -40, 92 }, { 0, 92 }, { 1, 92 }, { 127, 92 }, { 128, 92 }, { 129, 93 },
        { 300, 93 }, { 511, 93 }, { 512, 93 }, { 5000, 93 },
    };

    prepare (48000.0, 512);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "release at offset " << c.offset);
        // All-notes-off ends the previous row's countdown at once, so each row starts from a
        // freshly held note.
        processSilence (512, midiAt ({ { juce::MidiMessage::allNotesOff (1), 0 }, { noteOn (60), 0 } }));
        processSilence (512, midiAt ({ { noteOff (60), c.offset } }));
        // Checks the note still sounds at the end of the release block, so the later count starts
        // from a sounding note.
        ASSERT_GT (ProcessorTestAccess::engine (processor).midiHz, 0.0f);

        int sounding = 0;

        // The cap of 200 blocks stops the loop if the note never ends.
        while (sounding < 200)
        {
            processSilence (512);

            if (ProcessorTestAccess::engine (processor).midiHz <= 0.0f)
                break;

            ++sounding;
        }

        // The rows show negative offsets act like 0 and offsets at or past 512 act like 512: with
        // 0 samples counted, 48000 remain and the note outlasts 93 blocks.
        EXPECT_EQ (sounding, c.laterSoundingBlocks);
    }
}

TEST_F (MidiNotes, EventsAtOrPastTheEndActFromTheNextBlock)
{
    // A note-on at exactly blockSize is handled after rendering, so this block renders nothing and
    // publishes no note.
    processSilence (blockSize, midiAt ({ { noteOn (60), blockSize } }));
    EXPECT_EQ (ProcessorTestAccess::engine (processor).midiHz, 0.0f);
    EXPECT_EQ (processor.readPublishedValues().midiNote, -1);

    processSilence (blockSize, midiAt ({ { noteOn (64), blockSize + 1000 } }));
    // An event far past the end acts like one at the end: this block renders note 60, left over
    // from the previous block.
    EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, noteHz (60), 1.0e-3f);

    processSilence (blockSize);
    EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, noteHz (64), 1.0e-3f);
}

TEST_F (MidiNotes, EventsAtTheSamePositionAreHandledInOrder)
{
    // Four events at offset 10 are handled in buffer order: 60, 64, release 64, 67. This leaves
    // {60, 67}, and the remaining 54 samples render note 67.
    processSilence (blockSize, midiAt ({ { noteOn (60), 10 }, { noteOn (64), 10 }, { noteOff (64), 10 }, { noteOn (67), 10 } }));
    EXPECT_EQ (heldNotesOf (processor), (std::vector<int> { 60, 67 }));
    EXPECT_NEAR (ProcessorTestAccess::engine (processor).midiHz, noteHz (67), 1.0e-3f);
}

TEST_F (MidiNotes, AnEmptyBlockHandlesNoEvents)
{
    // A zero-length block handles none of its events, so the note-on is lost rather than delayed.
    processSilence (0, midiAt ({ { noteOn (60), 0 } }));
    EXPECT_EQ (ProcessorTestAccess::heldNoteCount (processor), 0);
    EXPECT_EQ (ProcessorTestAccess::activeNote (processor), -1);
}

TEST_F (MidiNotes, ATruncatedNoteOnIsIgnored)
{
    juce::MidiBuffer midi;
    // A note-on status byte and note number without a velocity byte.
    const juce::uint8 truncated[] { 0x90, 60 };
    midi.addEvent (truncated, 2, 0);

    processSilence (blockSize, midi);
    EXPECT_EQ (ProcessorTestAccess::heldNoteCount (processor), 0);
    EXPECT_EQ (ProcessorTestAccess::activeNote (processor), -1);
}

TEST_F (MidiNotes, OnlyTheStretchAfterANoteOnSeesTheNewNote)
{
    setPlain ("layerMode", 1.0f);

    processSilence (512, midiAt ({ { noteOn (60), 100 } }));
    // The flag is cleared once samples are rendered after the note-on. Here 412 follow the event
    // at offset 100.
    EXPECT_FALSE (ProcessorTestAccess::engine (processor).newNote) << "the 412 samples after the note-on should have taken it";

    processSilence (512, midiAt ({ { noteOn (64), 512 } }));
    EXPECT_TRUE (ProcessorTestAccess::engine (processor).newNote) << "no stretch follows a note-on at the block's end";

    processSilence (512);
    // The next block renders after the end-of-block note-on and so clears the flag.
    EXPECT_FALSE (ProcessorTestAccess::engine (processor).newNote);
}
