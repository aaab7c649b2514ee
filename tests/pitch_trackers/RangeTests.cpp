#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
struct OutOfRangeCase
{
    Tracker tracker;
    double hz;
    float pitchLow, pitchHigh;
};

const OutOfRangeCase outOfRangeCases[] {
    { Tracker::classicFast, 30.0, 45.0f, 1100.0f },   // period longer than the longest lag
    { Tracker::classicSlow, 30.0, 45.0f, 1100.0f },
    { Tracker::yinGlide, 30.0, 45.0f, 1100.0f },
    { Tracker::yinNotes, 30.0, 45.0f, 1100.0f },
    { Tracker::yinNotes, 150.0, 200.0f, 1100.0f },    // below a raised low limit
    { Tracker::yinGlide, 1200.0, 45.0f, 1100.0f },    // just above the high limit
    { Tracker::yinNotes, 1200.0, 45.0f, 1100.0f },
    { Tracker::yinNotes, 850.0, 400.0f, 600.0f },     // above twice the low limit
};
} // namespace

TEST (PitchRange, TonesOutsideTheRangeLeaveThePitchAlone)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : outOfRangeCases)
        {
            SCOPED_TRACE (trackerName (c.tracker) + " at " + std::to_string (rate) + " Hz, tone " + std::to_string (c.hz));

            TrackerRig rig (rate, c.tracker);
            rig.params.pitchLow = c.pitchLow;
            rig.params.pitchHigh = c.pitchHigh;
            bool moved = false;

            rig.playSteady (0.5, c.hz, Shape::sine, [&] (double) { moved |= rig.engine.trackedHz != 220.0f; });

            EXPECT_FALSE (moved);
            EXPECT_FALSE (rig.engine.pitchJumped);
            EXPECT_EQ (rig.engine.trackerNote, -1);
        }
}

TEST (PitchRange, HighLimitIsNeverBelowTwiceTheLowLimit)
{
    // 400..600 Hz reads as 400..800 Hz, so 750 Hz is followed.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        TrackerRig rig (rate, Tracker::yinGlide);
        rig.params.pitchLow = 400.0f;
        rig.params.pitchHigh = 600.0f;
        rig.playSteady (0.3, 750.0);

        EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 750.0), 0.0, 10.0) << rate;
    }
}

TEST (PitchRange, LimitsAreClampedTo30HzAnd2kHz)
{
    // A low limit of 10 Hz reads as 30 Hz: 35 Hz is followed. A high limit of 5 kHz reads as
    // 2 kHz: 1.76 kHz is followed, 2.1 kHz is not.
    struct Case { float low, high; double hz; bool followed; };
    const Case cases[] { { 10.0f, 1100.0f, 35.0, true }, { 500.0f, 5000.0f, 1760.0, true }, { 500.0f, 5000.0f, 2100.0, false } };

    for (const auto& c : cases)
    {
        TrackerRig rig (48000.0, Tracker::yinGlide);
        rig.params.pitchLow = c.low;
        rig.params.pitchHigh = c.high;
        rig.playSteady (0.4, c.hz);

        if (c.followed)
            EXPECT_NEAR (centsBetween (rig.engine.trackedHz, c.hz), 0.0, 10.0) << c.hz;
        else
            EXPECT_EQ (rig.engine.trackedHz, 220.0f) << c.hz;
    }
}
