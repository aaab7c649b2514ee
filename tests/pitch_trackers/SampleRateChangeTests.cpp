/*
 * Checks that the YIN trackers keep working when prepare is called for a new sample rate in the
 * middle of a stream. The decimation counter is carried across prepare. When the new rate has a
 * smaller pitchDecimation, the counter can therefore start at or above its new limit. The
 * parameterized test sets up exactly that case for four rate pairs. The last test raises the rate
 * instead.
 */
#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
struct RateChange
{
    double from, to;
};

class YinRateChange : public testing::TestWithParam<RateChange> {};

// This produces case names such as "96000To48000".
std::string caseName (const testing::TestParamInfo<RateChange>& info)
{
    return std::to_string ((int) info.param.from) + "To" + std::to_string ((int) info.param.to);
}
} // namespace

TEST_P (YinRateChange, KeepsTrackingAfterPrepareForANewRateMidStream)
{
    const auto change = GetParam();

    for (auto tracker : { Tracker::yinGlide, Tracker::yinNotes })
    {
        SCOPED_TRACE (trackerName (tracker));

        TrackerRig rig (change.from, tracker);
        rig.playSteady (0.2, 440.0);

        // Stop one sample short of a full decimation group, so that the gathered count is as
        // high as the old rate allows.
        const float sample = 0.0f;

        // Zeros are fed one sample at a time until the counter is one below the old decimation,
        // the highest value it can hold without running an analysis.
        while (rig.engine.yinDecimCount != rig.engine.pitchDecimation - 1)
            rig.track (&sample, &sample, 1);

        const auto gathered = rig.engine.yinDecimCount;

        // The rig's rate is updated along with the engine, so the oscillator's phase step matches
        // the new rate.
        rig.sampleRate = change.to;
        rig.engine.prepare (change.to, TrackerRig::blockSize);

        ASSERT_EQ (rig.engine.yinDecimCount, gathered) << "the YIN counters run on across prepare";
        // Each pair lowers the decimation enough that the carried count is at or above the new
        // limit. This is the state the test exists to cover.
        ASSERT_GE (rig.engine.yinDecimCount, rig.engine.pitchDecimation);

        rig.holdLevel (0.5f);
        rig.playSteady (0.3, 660.0);

        EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 660.0), 0.0, 10.0);
        EXPECT_GT (rig.engine.trackerConfidence, 0.9f);
        // After 0.3 s of tone, the counter must be back within its range for the new rate.
        EXPECT_LT (rig.engine.yinDecimCount, rig.engine.pitchDecimation);
    }
}

INSTANTIATE_TEST_SUITE_P (LowerDecimation, YinRateChange,
                          testing::Values (RateChange { 96000.0, 48000.0 }, RateChange { 96000.0, 44100.0 },
                                           RateChange { 192000.0, 48000.0 }, RateChange { 48000.0, 22050.0 }),
                          caseName);

TEST (YinRateChange, RaisingTheRateKeepsTrackingToo)
{
    TrackerRig rig (48000.0, Tracker::yinNotes);
    rig.playSteady (0.2, 440.0);

    rig.sampleRate = 96000.0;
    rig.engine.prepare (96000.0, TrackerRig::blockSize);
    rig.holdLevel (0.5f);
    rig.playSteady (0.3, 660.0);

    EXPECT_NEAR (centsBetween (rig.engine.trackedHz, 660.0), 0.0, 10.0);
}
