/*
 * Tests how Notes mode picks a note and holds it, how many analyses a change takes, how the output
 * glides between notes, how the tuning offset is learned, and how reset clears the note. DetunedA4
 * first settles the rig on A4 (note 69). It then feeds a detuned tone one analysis at a time
 * through playUntilAnalysis. Before each analysis it records the pending note, the pending count
 * and the smoothed note. After the note changes, those fields therefore hold the state from the
 * analysis just before the change.
 */
#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
/** A Notes-mode tracker that has settled on A4 and is then fed a detuned tone one analysis at a time. */
struct DetunedA4
{
    // Sets pitchHold before the 0.3 s of 440 Hz, so the hold is already in force when the detuned
    // tone starts.
    DetunedA4 (double rate, float pitchHold) : rig (rate, Tracker::yinNotes)
    {
        rig.params.pitchHold = pitchHold;
        rig.playSteady (0.3, 440.0);
    }

    /** Runs analyses until the note changes or the count runs out; returns the analyses run. */
    int playUntilNoteChanges (double cents, int maxAnalyses)
    {
        const auto startNote = rig.engine.trackerNote;

        for (int i = 1; i <= maxAnalyses; ++i)
        {
            // These are overwritten on every pass. On return they describe the state just before
            // the last analysis run.
            pendingBefore = rig.engine.pendingNote;
            pendingCountBefore = rig.engine.pendingCount;
            smoothedBefore = rig.engine.smoothedNote;
            // The detune in cents becomes a frequency as 440 x 2^(cents/1200); for example, +90
            // cents gives about 463.5 Hz.
            rig.playUntilAnalysis (440.0 * std::pow (2.0, cents / 1200.0));

            if (rig.engine.trackerNote != startNote)
                return i;
        }

        return maxAnalyses;
    }

    TrackerRig rig;
    // -1 and 0 are the values if no analysis has run yet.
    int32_t pendingBefore = -1, pendingCountBefore = 0;
    float smoothedBefore = 0.0f;
};

// By the rule below, a hold of 35 cents gives a threshold of 50 + 35 = 85 cents. So ±60 cents
// keeps A4 and ±90 cents leaves it. With a hold of 0 the threshold is 50 cents, so 40 stays and
// ±60 moves.
struct DetuneCase
{
    double cents;
    float pitchHold;
    int32_t expectedNote;
};

// A note is left once the input is more than half a semitone plus "pitchHold" cents away.
const DetuneCase detuneCases[] {
    { 30.0, 35.0f, 69 },  { 60.0, 35.0f, 69 },  { -60.0, 35.0f, 69 },
    { 90.0, 35.0f, 70 },  { -90.0, 35.0f, 68 }, { 60.0, 0.0f, 70 },
    { -60.0, 0.0f, 68 },  { 40.0, 0.0f, 69 },   { 150.0, 35.0f, 70 },
    { 90.0, 100.0f, 69 }, { 90.0, 250.0f, 69 },  // held at most a whole semitone
};
} // namespace

TEST (NotesMode, SmallDetuneKeepsTheNoteLargeDetuneChangesIt)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : detuneCases)
        {
            SCOPED_TRACE (std::to_string (c.cents) + " cents, hold " + std::to_string (c.pitchHold) + ", rate " + std::to_string (rate));

            DetunedA4 tone (rate, c.pitchHold);
            ASSERT_EQ (tone.rig.engine.trackerNote, 69);
            // Cleared so that the jump check only sees what the detuned analyses do.
            tone.rig.engine.pitchJumped = false;

            // Forty analyses give a large margin beyond the two that a change needs.
            tone.playUntilNoteChanges (c.cents, 40);
            const auto& engine = tone.rig.engine;

            EXPECT_EQ (engine.trackerNote, c.expectedNote);
            EXPECT_EQ (engine.pitchJumped, c.expectedNote != 69);
            // The output is snapped to the chosen note: trackedHz must lie within 20 cents of that
            // note's frequency, not at the detuned input.
            EXPECT_NEAR (centsBetween (engine.trackedHz, hzOfNote (engine.trackerNote)), 0.0, 20.0);
        }
}

TEST (NotesMode, ANewNoteIsTakenOnTheSecondAnalysisInARow)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        DetunedA4 tone (rate, 35.0f);
        const auto analyses = tone.playUntilNoteChanges (90.0, 40);

        ASSERT_EQ (tone.rig.engine.trackerNote, 70) << rate;
        EXPECT_GT (analyses, 1);
        // The note is proposed once, with pendingCount at 1, and is taken on the next analysis,
        // which sets the count back to 0.
        EXPECT_EQ (tone.pendingBefore, 70) << "the analysis before proposed the note once";
        EXPECT_EQ (tone.pendingCountBefore, 1);
        EXPECT_EQ (tone.rig.engine.pendingCount, 0);
    }
}

TEST (NotesMode, RightAfterATriggerANewNoteIsTakenAtOnceWithoutJumpFlag)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        DetunedA4 tone (rate, 35.0f);
        // A count of 0 makes the tone look like a fresh hit, and in that case the test expects the
        // note to be taken without waiting for confirmation.
        tone.rig.engine.samplesSinceTrigger = 0;
        tone.rig.engine.pitchJumped = false;

        tone.playUntilNoteChanges (90.0, 40);

        EXPECT_EQ (tone.rig.engine.trackerNote, 70) << rate;
        EXPECT_NE (tone.pendingBefore, 70) << "taken on the first analysis that proposed it";
        EXPECT_FALSE (tone.rig.engine.pitchJumped);
    }
}

TEST (NotesMode, NoteGlideTimeSlidesToTheNewNote)
{
    // On the analysis that takes the new note the output moves by 1 - exp(-hop / glide) of the step.
    struct Case { float glideMs; };
    const Case cases[] { { 0.0f }, { 0.4f }, { 20.0f }, { 100.0f } };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            DetunedA4 tone (rate, 35.0f);
            tone.rig.params.pitchGlide = c.glideMs;
            const auto& engine = tone.rig.engine;

            tone.playUntilNoteChanges (90.0, 40);
            ASSERT_EQ (engine.trackerNote, 70);
            const auto before = tone.smoothedBefore;

            // The hop in seconds is pitchDecimation x 64 samples divided by the rate. For a 20 ms
            // glide and a hop of 2.67 ms, a = exp(-0.133), about 0.875, so the output moves about
            // 12.5% of the step.
            const auto hop = engine.pitchDecimation * 64.0 / rate;
            // Glide times under 0.5 ms count as no glide (a = 0), so the 0 ms and 0.4 ms cases
            // expect the jump to land straight on the target.
            const auto a = c.glideMs < 0.5f ? 0.0 : std::exp (-hop / (c.glideMs * 0.001));
            // The target carries the learned tuning offset, so it is not exactly note 70.
            const auto target = 70.0 + engine.tuningOffset;
            const auto expected = (1.0 - a) * target + a * before;

            EXPECT_NEAR (engine.smoothedNote, expected, 1.0e-3) << rate << " " << c.glideMs;
            EXPECT_NEAR (engine.trackedHz, hzOfNote (engine.smoothedNote), 1.0e-3 * engine.trackedHz);
        }
}

TEST (NotesMode, LearnsTheTuningOfASteadilyDetunedSource)
{
    // A source 20 cents sharp: the note stays A4 and the offset creeps towards +0.2 semitone.
    TrackerRig rig (48000.0, Tracker::yinNotes);
    const auto hz = 440.0 * std::pow (2.0, 20.0 / 1200.0);
    rig.playSteady (3.0, hz);

    EXPECT_EQ (rig.engine.trackerNote, 69);
    // 20 cents is 0.2 semitone. Three seconds lets the offset get within 0.02 of that.
    EXPECT_NEAR (rig.engine.tuningOffset, 0.2f, 0.02f);
    EXPECT_NEAR (centsBetween (rig.engine.trackedHz, hz), 0.0, 3.0);
}

TEST (NotesMode, TuningIsNotLearnedFromADecayingNote)
{
    TrackerRig rig (48000.0, Tracker::yinNotes);
    rig.engine.peakSinceTrigger = 1.0f;
    // The level is above a fifth of the peak, so the note is still followed, but it is below half,
    // which the test expects to stop tuning from being learned.
    rig.engine.fastEnvelope = 0.45f;   // below half the peak, above a fifth of it
    rig.playSteady (1.0, 440.0 * std::pow (2.0, 20.0 / 1200.0));

    EXPECT_EQ (rig.engine.trackerNote, 69);
    EXPECT_EQ (rig.engine.tuningOffset, 0.0f);
}

TEST (NotesMode, ResetForgetsTheNote)
{
    TrackerRig rig (48000.0, Tracker::yinNotes);
    rig.playSteady (0.3, 440.0);
    ASSERT_EQ (rig.engine.trackerNote, 69);

    // reset sends the note back to -1 and the pitch back to the 220 Hz start.
    rig.engine.reset();

    EXPECT_EQ (rig.engine.trackerNote, -1);
    EXPECT_EQ (rig.engine.trackedHz, 220.0f);
}
