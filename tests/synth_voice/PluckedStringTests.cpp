/*
 * Tests the plucked-string synth type of SoundEngine. They cover the string's length in samples
 * across rates and pitches, the noise a pluck writes into the ring and how many random draws it
 * takes, silence before any pluck, a ringing string's peak and steady decay, and noise that
 * changes with each pluck yet repeats between engines. The fixture sets synthHz to the played
 * frequency before plucking, so the glide has nothing left to do, and it plucks by calling
 * renderSynthSample with retrigger set.
 */
#include "SignalMeasures.h"

#include <gtest/gtest.h>

#include <string>

using namespace synth_test;

namespace
{
// Type number passed to renderSynthSample and renderSynth in every test here.
constexpr int stringType = 7;

/** A prepared engine; pluck() excites its first voice's string at a frequency it has already reached. */
struct PluckedString : ::testing::Test
{
    void prepare (double rate) { engine.prepare (rate, 512); }

    // Returns the left output of the retriggering sample; the right output is discarded.
    float pluck (float hz)
    {
        voice().synthHz = hz;
        float right = 0.0f;
        return engine.renderSynthSample (voice(), stringType, hz, right, true);
    }

    EngineVoice& voice() { return engine.voices[0]; }

    SoundEngine engine;
};

struct LengthCase
{
    double rate;
    float hz;
    int expectedLength;
};

TEST_F (PluckedString, LengthIsOnePeriodWithinItsBounds)
{
    // Expected lengths are the rate over the pitch rounded to the nearest sample, with the pitch
    // raised to at least 30 Hz and the result held between 8 and 8191. For example 48000 / 440 =
    // 109.09 gives 109, 48000 / 5000 = 9.6 gives 10, and 384000 / 30 = 12800 is held at 8191.
    const LengthCase cases[] {
        { 48000.0, 440.0f, 109 },
        { 48000.0, 5000.0f, 10 },
        { 48000.0, 30.0f, 1600 },
        { 48000.0, 20.0f, 1600 },      // below 30 Hz the length stays at 30 Hz
        { 48000.0, 6000.0f, 8 },
        { 48000.0, 20000.0f, 8 },      // shortest string
        { 44100.0, 20.0f, 1470 },
        { 384000.0, 50.0f, 7680 },
        { 384000.0, 20.0f, 8191 },     // longest string the ring holds
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("rate " + std::to_string (c.rate) + ", " + std::to_string (c.hz) + " Hz");
        prepare (c.rate);
        pluck (c.hz);
        EXPECT_EQ (voice().stringLength, c.expectedLength);
    }
}

TEST_F (PluckedString, PluckFillsOneLengthWithNoiseFromTheEngineGenerator)
{
    prepare (48000.0);
    voice().stringPrevious = 0.5f;
    pluck (440.0f);

    const auto& ring = voice().stringRing;
    // This generator must run through the same sequence as engine.random after prepare, so each
    // ring slot can be compared with the draw the engine made for it, in order.
    juce::Random reference (1520);

    for (int k = 0; k < voice().stringLength; ++k)
    {
        // Maps each draw from [0, 1) onto [-1, 1).
        const auto noise = 2.0f * reference.nextFloat() - 1.0f;
        // Sample 0 has already been averaged with its neighbour by the first output.
        EXPECT_EQ (ring[(size_t) k], k == 0 ? (noise + ring[1]) * 0.4985f : noise) << "ring index " << k;
    }

    // The slot just past the string's length must stay zero.
    EXPECT_EQ (ring[(size_t) voice().stringLength], 0.0f);
    EXPECT_EQ (engine.random.nextInt(), reference.nextInt());   // exactly one draw per string sample
    // One output sample has been read, so the read position has moved to 1, and the 0.5 set before
    // the pluck is gone.
    EXPECT_EQ (voice().stringPos, 1);
    EXPECT_EQ (voice().stringPrevious, 0.0f);
}

TEST_F (PluckedString, AStringNeverPluckedIsSilent)
{
    prepare (48000.0);
    float right = 1.0f;

    for (int i = 0; i < 4800; ++i)
    {
        // Retrigger stays false throughout, so the ring is never filled and both channels must
        // stay exactly zero.
        ASSERT_EQ (engine.renderSynthSample (voice(), stringType, 440.0f, right, false), 0.0f);
        ASSERT_EQ (right, 0.0f);
    }
}

TEST_F (PluckedString, RingsOutByItselfAndStaysBelowItsCeiling)
{
    prepare (48000.0);
    voice().synthHz = 220.0f;
    // Two seconds at 48 kHz; renderSynth plucks only on the first sample, so the rest is the
    // string ringing on its own.
    const auto signal = renderSynth (engine, voice(), stringType, 220.0f, 96000);

    EXPECT_EQ (signal.left, signal.right);

    float peak = 0.0f;
    for (auto x : signal.left)
        peak = std::max (peak, std::abs (x));
    EXPECT_LE (peak, 0.6f);
    EXPECT_GT (peak, 0.2f);

    // Windows of 12000 samples are quarter seconds at 48 kHz, and each must be at least 0.5 dB
    // quieter than the one before it.
    auto previousDb = rmsDb (signal.left, 0, 12000);
    for (size_t start = 12000; start < signal.left.size(); start += 12000)
    {
        const auto db = rmsDb (signal.left, start, 12000);
        EXPECT_LT (db, previousDb - 0.5) << "quarter second from sample " << start;
        previousDb = db;
    }
}

TEST_F (PluckedString, EachPluckDrawsFreshNoiseButEnginesRepeatEachOther)
{
    prepare (48000.0);
    const auto first = renderSynth (engine, voice(), stringType, 440.0f, 2000);
    const auto second = renderSynth (engine, voice(), stringType, 440.0f, 2000);
    // The second render retriggers again, which draws new noise, so the two plucks must differ.
    EXPECT_NE (first.left, second.left);

    SoundEngine other;
    other.prepare (48000.0, 512);
    // A fresh engine prepared the same way draws the same noise as this engine's first pluck did.
    EXPECT_EQ (renderSynth (other, other.voices[0], stringType, 440.0f, 2000).left, first.left);
}
} // namespace
