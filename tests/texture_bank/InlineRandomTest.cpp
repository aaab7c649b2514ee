/*
 * Checks that vl::InlineRandom, built over a juce::Random, draws the same floats as the generator
 * itself. It also checks that, once destroyed, it leaves the generator where the same draws would
 * have, and that skip moves on as many positions as the draws it stands for. The last test inverts
 * one generator step to reach a seed whose next draw is the largest, and pins that draw to exactly
 * 1 - epsilon.
 */
#include "InlineRandom.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint64_t lcgMask = 0xffffffffffffULL;

/** The generator position whose next draw has all 32 output bits set. */
juce::int64 seedBeforeLargestDraw()
{
    // Inverse of the multiplier modulo 2^48 by Newton's iteration (every step doubles the good bits).
    const uint64_t multiplier = 0x5deece66dULL;
    // Starting from the odd multiplier is enough: for any odd a, a * a ≡ 1 mod 8, so three bits
    // are already right, and six doublings give far more than 48. Wrapping modulo 2^64 keeps the
    // low 48 bits exact.
    uint64_t inverse = multiplier;

    for (int i = 0; i < 6; ++i)
        inverse = inverse * (2 - multiplier * inverse);

    // High 32 bits all set, low bits arbitrary. Solving seed * multiplier + 11 = next modulo 2^48
    // gives the position one step before it.
    const uint64_t next = 0xffffffff0000ULL | 0x1234;
    return (juce::int64) (((next - 11) * inverse) & lcgMask);
}
} // namespace

TEST (InlineRandom, DrawsWhatTheGeneratorDraws)
{
    // The seeds include 131 * 14 + 7 + 1520, the loop seed for sound 14 on channel 0, a negative
    // seed and one above 2^48.
    for (const juce::int64 seed : { juce::int64 (2577), juce::int64 (131 * 14 + 7 + 1520), juce::int64 (-5), juce::int64 (1) << 50 })
    {
        juce::Random expected (seed), followed (seed);
        vl::InlineRandom follower (followed);

        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ (follower.nextFloat(), expected.nextFloat()) << "seed " << seed << ", draw " << i;
    }
}

TEST (InlineRandom, HandsThePositionBackToTheGenerator)
{
    juce::Random expected (977), followed (977);

    for (int round = 0; round < 3; ++round)
    {
        {
            vl::InlineRandom follower (followed);

            for (int i = 0; i < 100 + round; ++i)
                follower.nextFloat();
        }

        for (int i = 0; i < 100 + round; ++i)
            expected.nextFloat();

        ASSERT_EQ (followed.nextInt(), expected.nextInt());
    }
}

TEST (InlineRandom, SkippingMovesOnAsManyDraws)
{
    for (const uint64_t count : { uint64_t (0), uint64_t (1), uint64_t (2), uint64_t (35999), uint64_t (1234567) })
    {
        // 31 * 3 + 977 * 60 + 2577 is the one-shot seed for sound 60, variation 3. The counts run
        // from none to over a million draws.
        juce::Random expected (31 * 3 + 977 * 60 + 2577), followed (31 * 3 + 977 * 60 + 2577);

        for (uint64_t i = 0; i < count; ++i)
            expected.nextInt();

        {
            vl::InlineRandom follower (followed);
            follower.skip (count);
        }

        EXPECT_EQ (followed.getSeed(), expected.getSeed()) << "skipping " << count;
    }
}

TEST (InlineRandom, LargestDrawStaysBelowOne)
{
    juce::Random expected (seedBeforeLargestDraw()), followed (seedBeforeLargestDraw());
    vl::InlineRandom follower (followed);

    const float draw = follower.nextFloat();
    EXPECT_LT (draw, 1.0f);
    EXPECT_EQ (draw, expected.nextFloat());
    EXPECT_EQ (draw, 1.0f - std::numeric_limits<float>::epsilon());
}
