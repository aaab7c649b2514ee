/*
 * Plays a steady tone into every tracker at three rates and requires the estimate to settle within
 * 0.12 s and then stay within tolerance. The tones are sines at 55, 440 and 880 Hz and sawtooths
 * at 110 and 440 Hz. The check runs after each 301-sample block through the play callback, so
 * timings are only as precise as a block. Two further tests check how the classic and YIN readings
 * relate to each other.
 */
#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
struct SteadyCase
{
    double rate;
    Tracker tracker;
    double hz;
    bool sawtooth;
};

// This gives 3 rates x 4 trackers x 5 tones = 60 cases.
std::vector<SteadyCase> steadyCases()
{
    std::vector<SteadyCase> cases;

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (auto tracker : { Tracker::classicFast, Tracker::classicSlow, Tracker::yinGlide, Tracker::yinNotes })
        {
            for (double hz : { 55.0, 440.0, 880.0 })
                cases.push_back ({ rate, tracker, hz, false });

            for (double hz : { 110.0, 440.0 })
                cases.push_back ({ rate, tracker, hz, true });
        }

    return cases;
}

// Names such as "YinNotes_48000Hz_Sine440" show which case failed.
std::string caseName (const testing::TestParamInfo<SteadyCase>& info)
{
    const auto& c = info.param;
    return trackerName (c.tracker) + "_" + std::to_string ((int) c.rate) + "Hz_"
         + (c.sawtooth ? "Saw" : "Sine") + std::to_string ((int) c.hz);
}

/** Glide mode carries its slope estimate forward, so it wanders a little more than the rest. */
double toleranceCents (Tracker t)  { return t == Tracker::yinGlide ? 10.0 : 5.0; }

class SteadyPitch : public testing::TestWithParam<SteadyCase> {};
} // namespace

TEST_P (SteadyPitch, SettlesWithinTwelfthOfASecondAndStays)
{
    const auto& c = GetParam();
    TrackerRig rig (c.rate, c.tracker);
    // At 110 Hz the sawtooth has 45 harmonics, all below 5 kHz.
    const auto shape = c.sawtooth ? Shape::sawtooth (c.hz) : Shape::sine;

    // The last time the estimate was outside the tolerance, and the largest error after 0.12 s.
    double lastOutside = 0.0, worstLate = 0.0;

    rig.playSteady (0.5, c.hz, shape, [&] (double seconds)
    {
        const auto error = std::abs (centsBetween (rig.engine.trackedHz, c.hz));

        // lastOutside keeps the latest block end at which the error was too large, so any late
        // excursion pushes it past 0.12.
        if (error > toleranceCents (c.tracker))
            lastOutside = seconds;

        if (seconds > 0.12)
            worstLate = std::max (worstLate, error);
    });

    EXPECT_LE (lastOutside, 0.12) << "settled only after " << lastOutside << " s";
    EXPECT_LE (worstLate, toleranceCents (c.tracker));

    // Only the YIN modes are expected to report confidence, and the classic modes are required to
    // leave it at 0.
    if (isYin (c.tracker))
    {
        EXPECT_GT (rig.engine.trackerConfidence, 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P (AllRatesAndTrackers, SteadyPitch, testing::ValuesIn (steadyCases()), caseName);

TEST (SteadyPitch, ClassicTrackerNeverTouchesTheYinReadings)
{
    for (auto tracker : { Tracker::classicFast, Tracker::classicSlow })
    {
        TrackerRig rig (48000.0, tracker);
        rig.playSteady (0.3, 440.0);

        EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 440.0), 0.0, 5.0);
        // The classic modes must leave the note, confidence and tuning offset at their reset
        // values.
        EXPECT_EQ (rig.engine.trackerNote, -1);
        EXPECT_EQ (rig.engine.trackerConfidence, 0.0f);
        EXPECT_EQ (rig.engine.tuningOffset, 0.0f);
    }
}

TEST (SteadyPitch, YinHandsItsResultToTheClassicCandidate)
{
    for (auto tracker : { Tracker::yinGlide, Tracker::yinNotes })
    {
        TrackerRig rig (48000.0, tracker);
        rig.playSteady (0.3, 330.0);

        EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 330.0), 0.0, 10.0);
        // The two values are compared exactly, since the candidate is expected to equal the YIN
        // result, not just come close to it.
        EXPECT_EQ (rig.engine.classicCandidateHz, rig.engine.trackedHz);
    }
}
