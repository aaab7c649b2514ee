/*
 * Checks that silence, noise, a closed level gate and a decayed tail leave the tracker's
 * conclusions where they were. Readings copies every value the tracker concludes, so a test can
 * take a copy, play more input, and compare a new copy with the old one field by field. Each
 * TrackerRig starts from a freshly prepared engine, with its envelope held as a steady note. Tests
 * then adjust the envelope or the trigger state by hand, because the rig does not run the hit
 * detector.
 */
#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
// The silence tests loop over all four modes, both classic paths and both YIN modes.
constexpr Tracker allTrackers[] { Tracker::classicFast, Tracker::classicSlow, Tracker::yinGlide, Tracker::yinNotes };

/** The tracker's conclusions, for comparing before and after. */
struct Readings
{
    // Each field is copied from the engine. A field added here must also be added to operator==,
    // or a change to it would go unnoticed.
    explicit Readings (const SoundEngine& e)
        : trackedHz (e.trackedHz), candidateHz (e.classicCandidateHz), pendingHz (e.classicPendingHz),
          lastRawHz (e.classicLastRawHz), drift (e.classicDrift), confidence (e.trackerConfidence),
          smoothedNote (e.smoothedNote), tuningOffset (e.tuningOffset), glideSlope (e.glideSlope),
          note (e.trackerNote), pendingNote (e.pendingNote), pendingCount (e.pendingCount),
          historyCount (e.noteHistoryCount), jumped (e.pitchJumped) {}

    bool operator== (const Readings& o) const
    {
        // The floats are compared exactly, because these tests require that nothing changes, not
        // that the values stay close.
        return trackedHz == o.trackedHz && candidateHz == o.candidateHz && pendingHz == o.pendingHz
            && lastRawHz == o.lastRawHz && drift == o.drift && confidence == o.confidence
            && smoothedNote == o.smoothedNote && tuningOffset == o.tuningOffset && glideSlope == o.glideSlope
            && note == o.note && pendingNote == o.pendingNote && pendingCount == o.pendingCount
            && historyCount == o.historyCount && jumped == o.jumped;
    }

    float trackedHz, candidateHz, pendingHz, lastRawHz, drift, confidence, smoothedNote, tuningOffset, glideSlope;
    int32_t note, pendingNote, pendingCount, historyCount;
    bool jumped;
};
} // namespace

TEST (Silence, FromResetChangesNothing)
{
    // The three rates give different decimation and hop lengths, so silence is checked against
    // each timing.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (auto tracker : allTrackers)
        {
            TrackerRig rig (rate, tracker);
            const Readings before (rig.engine);

            rig.playSilence (1.0);

            // The copy taken straight after construction is the reset state, so one second of
            // silence must not move even the pending or history counters.
            EXPECT_TRUE (Readings (rig.engine) == before) << trackerName (tracker) << " " << rate;
            // The tests expect 220 Hz as the pitch an untouched engine reports.
            EXPECT_EQ (rig.engine.trackedHz, 220.0f);
        }
}

TEST (Silence, AfterANoteKeepsTheLastPitch)
{
    for (auto tracker : allTrackers)
    {
        TrackerRig rig (48000.0, tracker);
        rig.playSteady (0.3, 330.0);
        rig.playSilence (0.2);   // long enough for both rings to hold nothing but silence
        // The copy is taken only after the rings are flushed, so the further second of silence
        // must change nothing at all.
        const Readings settled (rig.engine);

        rig.playSilence (1.0);

        EXPECT_TRUE (Readings (rig.engine) == settled) << trackerName (tracker);

        // The analyses that still saw the end of the note may have leaned the pitch a little.
        EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 330.0), 0.0, 30.0) << trackerName (tracker);
    }
}

TEST (Silence, NoiseNeitherMovesThePitchNorGivesConfidence)
{
    for (auto tracker : allTrackers)
    {
        TrackerRig rig (48000.0, tracker);
        rig.playSteady (0.3, 440.0);

        // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
        juce::Random random (7);
        // The noise is uniform in -1..1 and ignores the phase, so the 1 Hz passed below has no
        // effect on the waveform.
        const auto noise = [&] (double) { return random.nextFloat() * 2.0f - 1.0f; };
        rig.playSteady (0.1, 1.0, noise);   // until the rings hold nothing but noise
        const auto trackedBefore = rig.engine.trackedHz;

        rig.playSteady (1.0, 1.0, noise);

        // The pitch must stay exactly where the last noise-only analysis left it, not merely close
        // to it.
        EXPECT_EQ (rig.engine.trackedHz, trackedBefore) << trackerName (tracker);
        EXPECT_EQ (rig.engine.trackerConfidence, 0.0f) << trackerName (tracker);
    }
}

TEST (YinGate, BelowTheThresholdTheConfidenceIsZeroAndThePitchStays)
{
    // With "threshold" at -44 dB the gate sits at 0.5 x 10^(-44 / 20), about 0.003155.
    struct Case { float threshold, envelope; bool analyses; };
    // At -20 dB the gate is 0.5 x 0.1 = 0.05, so 0.04 stays closed and 0.06 opens. The -44 dB pair
    // sits about 0.00005 on each side of 0.003155.
    const Case cases[] {
        { -44.0f, 0.0031f, false }, { -44.0f, 0.0032f, true },
        { -20.0f, 0.04f, false },   { -20.0f, 0.06f, true },
        { -100.0f, 0.0f, true },    // -100 dB or less means no gate at all
    };

    // Only the YIN modes are driven here, since the gate is read from params and the classic call
    // takes no params.
    for (auto tracker : { Tracker::yinGlide, Tracker::yinNotes })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (trackerName (tracker) + " threshold " + std::to_string (c.threshold) + " envelope " + std::to_string (c.envelope));

            TrackerRig rig (48000.0, tracker);
            rig.params.threshold = c.threshold;
            // The rig never runs the hit detector, so this level stays in the envelope for the
            // whole tone.
            rig.holdLevel (c.envelope);
            rig.playSteady (0.3, 440.0);

            if (c.analyses)
            {
                EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 440.0), 0.0, 10.0);
                EXPECT_GT (rig.engine.trackerConfidence, 0.9f);
            }
            else
            {
                // A closed gate leaves the pitch at its reset value and gives no confidence.
                EXPECT_EQ (rig.engine.trackedHz, 220.0f);
                EXPECT_EQ (rig.engine.trackerConfidence, 0.0f);
            }
        }
}

TEST (YinGate, ClosingClearsConfidenceAndHistoryButKeepsThePitch)
{
    TrackerRig rig (48000.0, Tracker::yinNotes);
    rig.playSteady (0.3, 440.0);
    ASSERT_GT (rig.engine.trackerConfidence, 0.9f);
    const auto tracked = rig.engine.trackedHz;

    // The test expects 0.001 to be below the gate at the default threshold, which the assertions
    // rely on.
    rig.holdLevel (0.001f);
    // A single analysis at the unchanged pitch is enough to see what closing the gate does.
    rig.playUntilAnalysis (440.0);

    EXPECT_EQ (rig.engine.trackerConfidence, 0.0f);
    EXPECT_EQ (rig.engine.noteHistoryCount, 0);
    EXPECT_EQ (rig.engine.pendingCount, 0);
    EXPECT_EQ (rig.engine.trackedHz, tracked);
    EXPECT_EQ (rig.engine.trackerNote, 69);
}

TEST (YinGate, DecayedTailIsIgnoredUnlessTheHitIsRecent)
{
    // The envelope has fallen below a fifth of the hit's peak.
    struct Case { int32_t samplesSinceTrigger; bool follows; };
    // At 48 kHz, 4800 samples is 0.1 s, so 4799 is the last count that still counts as a recent
    // hit. 1048576 stands for a trigger long past.
    const Case cases[] { { 1048576, false }, { 4800, false }, { 4799, true }, { 0, true } };

    for (auto tracker : { Tracker::yinGlide, Tracker::yinNotes })
        for (const auto& c : cases)
        {
            TrackerRig rig (48000.0, tracker);
            rig.playSteady (0.3, 440.0);

            rig.engine.peakSinceTrigger = 0.5f;
            // 0.09 is below 0.1, a fifth of the 0.5 peak, so this is a decayed tail.
            rig.engine.fastEnvelope = 0.09f;
            rig.engine.samplesSinceTrigger = c.samplesSinceTrigger;
            rig.playSteady (0.3, 660.0);

            // An ignored tail keeps the 440 Hz of the earlier note, while a followed one moves to
            // 660 Hz.
            const auto expected = c.follows ? 660.0 : 440.0;
            EXPECT_NEAR (centsBetween (rig.engine.trackedHz, expected), 0.0, 10.0)
                << trackerName (tracker) << " " << c.samplesSinceTrigger;
        }
}
