/*
 * Tests how the classic pitch trackers handle a step of one octave, from 220 Hz to 440 Hz, over
 * several sample rates and both hop sizes. PendingOctave copies the full analysis state of a
 * second rig that has already played the new tone into a rig still tracking 220 Hz, so the next
 * analysis is the first to see 440 Hz. Far from a trigger, the first analysis moves the estimate
 * 60 % of the way and the next one lands and raises pitchJumped. Within the hold time after a
 * trigger, the estimate lands at once without the flag.
 */
#include "TrackerRig.h"

#include <gtest/gtest.h>

namespace
{
/** A classic tracker still resting at its initial 220 Hz whose ring already holds a full
    window of a new tone, so that the next analysis is the first to see the new pitch.
*/
struct PendingOctave
{
    // Copies the ring, the write position, both counters, the accumulator and the phase together,
    // so the ring contents line up with where the next write and analysis fall and the tone
    // carries on without a break.
    PendingOctave (double rate, Tracker which, double newHz) : rig (rate, which), hz (newHz)
    {
        TrackerRig filler (rate, which);
        filler.playSteady (0.1, newHz);

        rig.engine.classicRing = filler.engine.classicRing;
        rig.engine.classicWrite = filler.engine.classicWrite;
        rig.engine.classicDecimCount = filler.engine.classicDecimCount;
        rig.engine.classicHopCount = filler.engine.classicHopCount;
        rig.engine.classicAccum = filler.engine.classicAccum;
        rig.phase = filler.phase;
    }

    TrackerRig rig;
    double hz;
};

struct JumpCase
{
    double rate;
    Tracker tracker;
};

class ClassicJump : public testing::TestWithParam<JumpCase> {};

std::string caseName (const testing::TestParamInfo<JumpCase>& info)
{
    return trackerName (info.param.tracker) + "_" + std::to_string ((int) info.param.rate) + "Hz";
}
} // namespace

TEST_P (ClassicJump, OctaveStepMovesSixtyPercentThenLandsOnConfirmation)
{
    PendingOctave step (GetParam().rate, GetParam().tracker, 440.0);
    auto& engine = step.rig.engine;

    step.rig.playUntilAnalysis (step.hz);

    // 0.4 × 220 + 0.6 × 440 = 352 Hz, the same value checked just past the hold time below.
    EXPECT_NEAR (engine.trackedHz, 0.4 * 220.0 + 0.6 * 440.0, 0.5);
    EXPECT_FALSE (engine.pitchJumped);
    EXPECT_FLOAT_EQ (engine.classicCandidateHz, 220.0f);

    step.rig.playUntilAnalysis (step.hz);

    EXPECT_NEAR (centsBetween (engine.trackedHz, 440.0), 0.0, 3.0);
    EXPECT_TRUE (engine.pitchJumped);
    EXPECT_NEAR (centsBetween (engine.classicCandidateHz, 440.0), 0.0, 3.0);
}

TEST_P (ClassicJump, OctaveStepRightAfterTriggerLandsAtOnceWithoutJumpFlag)
{
    PendingOctave step (GetParam().rate, GetParam().tracker, 440.0);
    auto& engine = step.rig.engine;
    // 0.1 s of samples, e.g. 4800 at 48 kHz; the counter starts one short of this, so the analysis
    // that sees 440 Hz counts as just after a trigger.
    const auto holdSamples = (int) (GetParam().rate * 0.1);

    engine.samplesSinceTrigger = holdSamples - 1;
    step.rig.playUntilAnalysis (step.hz);

    EXPECT_NEAR (centsBetween (engine.trackedHz, 440.0), 0.0, 3.0);
    EXPECT_NEAR (centsBetween (engine.classicCandidateHz, 440.0), 0.0, 3.0);
    EXPECT_FALSE (engine.pitchJumped);
}

TEST_P (ClassicJump, JustPastTheHoldTimeTheStepNeedsConfirmation)
{
    PendingOctave step (GetParam().rate, GetParam().tracker, 440.0);
    auto& engine = step.rig.engine;

    // Starting the counter at the full hold gives the 60 % step again instead of an instant
    // landing.
    engine.samplesSinceTrigger = (int) (GetParam().rate * 0.1);
    step.rig.playUntilAnalysis (step.hz);

    EXPECT_NEAR (engine.trackedHz, 352.0, 0.5);
}

// Names come from caseName, e.g. the tracker name followed by "_48000Hz"; the slow hop is not run
// at 44100 Hz.
INSTANTIATE_TEST_SUITE_P (BothHopsAllRates, ClassicJump,
                          testing::Values (JumpCase { 44100.0, Tracker::classicFast }, JumpCase { 48000.0, Tracker::classicFast },
                                           JumpCase { 96000.0, Tracker::classicFast }, JumpCase { 48000.0, Tracker::classicSlow },
                                           JumpCase { 96000.0, Tracker::classicSlow }),
                          caseName);

TEST (ClassicJump, SmallDriftOnTheFastHopRaisesNoJump)
{
    TrackerRig rig (48000.0, Tracker::classicFast);
    rig.playSteady (0.2, 220.0);
    // Cleared after settling, so only the vibrato below can set the flag.
    rig.engine.pitchJumped = false;

    // A slow vibrato of +-30 cents.
    rig.play (1.0, [] (double s) { return 220.0 * std::pow (2.0, 0.025 * std::sin (2.0 * juce::MathConstants<double>::pi * 4.0 * s)); });

    EXPECT_FALSE (rig.engine.pitchJumped);
}
