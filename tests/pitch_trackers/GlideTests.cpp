#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
struct GlideCase
{
    Tracker tracker;
    double toleranceCents;   // largest error against the input's momentary pitch while it glides
};

/** One octave per second from 110 Hz to 440 Hz, then steady. */
double sweepHz (double seconds)  { return 110.0 * std::pow (2.0, std::min (seconds, 2.0)); }
} // namespace

TEST (Glide, ContinuousTrackersFollowAnOctavePerSecond)
{
    // The fast classic hop leads its estimate along the drift, the slow one lags behind it,
    // Glide mode carries its slope over the analysis delay.
    const GlideCase cases[] { { Tracker::classicFast, 20.0 }, { Tracker::classicSlow, 60.0 }, { Tracker::yinGlide, 30.0 } };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (trackerName (c.tracker) + " " + std::to_string (rate));

            TrackerRig rig (rate, c.tracker);
            rig.playSteady (0.2, 110.0);

            double worstGliding = 0.0, worstAfter = 0.0;

            rig.play (2.5, sweepHz, Shape::sine, [&] (double s)
            {
                const auto error = std::abs (centsBetween (rig.engine.trackedHz, sweepHz (s)));

                if (s > 0.15 && s < 2.0)
                    worstGliding = std::max (worstGliding, error);
                else if (s > 2.2)
                    worstAfter = std::max (worstAfter, error);
            });

            EXPECT_LT (worstGliding, c.toleranceCents);
            EXPECT_LT (worstAfter, 5.0);
        }
}

TEST (Glide, NotesModeStepsThroughEveryNoteOnTheWay)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);

        TrackerRig rig (rate, Tracker::yinNotes);
        rig.playSteady (0.2, 110.0);
        ASSERT_EQ (rig.engine.trackerNote, 45);

        std::vector<int> notes { rig.engine.trackerNote };
        double worstOffNote = 0.0;

        rig.play (2.5, sweepHz, Shape::sine, [&] (double)
        {
            if (rig.engine.trackerNote != notes.back())
                notes.push_back (rig.engine.trackerNote);

            const auto noteHz = hzOfNote ((float) rig.engine.trackerNote + rig.engine.tuningOffset);
            worstOffNote = std::max (worstOffNote, std::abs (centsBetween (rig.engine.trackedHz, noteHz)));
        });

        std::vector<int> expected;

        for (int note = 45; note <= 69; ++note)
            expected.push_back (note);

        EXPECT_EQ (notes, expected);
        EXPECT_LT (worstOffNote, 0.1) << "without a note glide time the output sits on the note";
        EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 440.0), 0.0, 2.0);
    }
}

TEST (Glide, SmoothingTimeSlowsTheApproachAndZeroMeansNone)
{
    // A step of two semitones on a steady note, well past the last trigger.
    struct Case { float smoothMs; double minCentsAfterStep, maxCentsAfterStep; };
    const Case cases[] { { 0.0f, 195.0, 205.0 }, { 200.0f, 20.0, 150.0 } };

    for (const auto& c : cases)
    {
        TrackerRig rig (48000.0, Tracker::yinGlide);
        rig.params.pitchSmooth = c.smoothMs;
        rig.playSteady (0.3, 220.0);

        rig.playSteady (0.08, hzOfNote (59.0));

        const auto moved = centsBetween (rig.engine.trackedHz, 220.0);
        EXPECT_GT (moved, c.minCentsAfterStep) << c.smoothMs;
        EXPECT_LT (moved, c.maxCentsAfterStep) << c.smoothMs;
    }
}
