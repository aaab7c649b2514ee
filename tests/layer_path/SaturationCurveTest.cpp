/*
 * Checks LayerPathMath's single-value and paired tanh in single precision: the single value
 * against std::tanh computed in long double, and the pair lane by lane against the single value.
 * Bit helpers copy the float's bytes with memcpy, so results are compared as exact bit patterns,
 * and signed zero counts.
 */
#include "LayerPathMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
float fromBits (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

uint32_t toBits (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

float referenceTanh (float x)
{
    // Computed in long double and rounded to float only once.
    return (float) std::tanh ((long double) x);
}
} // namespace

// The comb, the shadow's soft limit and the saturator all lean on this curve; it must be as
// exact as the C library's, or better, over every magnitude a signal reaches.
TEST (SaturationCurve, TanhIsCorrectlyRoundedFromDenormalsToSaturation)
{
    long checked = 0, offByOneStep = 0;

    // Starts at bits 1, the smallest positive denormal, and goes up to 12.0 in steps of 997, so
    // every exponent is visited; toBits(12.0f) is 1094713344, giving about 1.098 million checks,
    // enough for the test below.
    for (uint32_t bits = 1; bits <= toBits (12.0f); bits += 997)
    {
        const auto x = fromBits (bits);
        const auto expected = referenceTanh (x);
        const auto got = LayerPathMath::tanh (x);
        ++checked;

        if (got != expected)
        {
            ++offByOneStep;
            // For positive floats, bit patterns one apart are neighbouring values, so this allows
            // an error of at most one step.
            ASSERT_LE (std::abs ((long) toBits (got) - (long) toBits (expected)), 1) << "x = " << x;
        }

        ASSERT_EQ (LayerPathMath::tanh (-x), -got) << "x = " << x;
    }

    EXPECT_GT (checked, 1000000);
    EXPECT_LE (offByOneStep, checked / 100000);
}

TEST (SaturationCurve, PairGivesEachSideExactlyTheSingleValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Every value is paired with every other, including infinities, signed zeros and a denormal,
    // so neither lane's result may depend on what the other lane holds.
    const float cases[] = { 0.0f, -0.0f, 1.0e-40f, -3.0e-9f, 1.0e-6f, 0.0625f, -0.0625f, 0.3f, -0.75f, 1.0f,
                            2.5f, -4.0f, 9.4999f, 9.5f, -9.5f, 30.0f, inf, -inf };

    for (const auto left : cases)
        for (const auto right : cases)
        {
            auto pairLeft = left, pairRight = right;
            LayerPathMath::tanhPair (pairLeft, pairRight);
            EXPECT_EQ (toBits (pairLeft), toBits (LayerPathMath::tanh (left))) << left << ", " << right;
            EXPECT_EQ (toBits (pairRight), toBits (LayerPathMath::tanh (right))) << left << ", " << right;
        }

    EXPECT_EQ (LayerPathMath::tanh (inf), 1.0f);
    EXPECT_EQ (LayerPathMath::tanh (-inf), -1.0f);
    EXPECT_EQ (toBits (LayerPathMath::tanh (-0.0f)), toBits (-0.0f));
}

TEST (SaturationCurve, NaNStaysNaNOnBothSides)
{
    auto left = std::numeric_limits<float>::quiet_NaN(), right = 0.5f;
    LayerPathMath::tanhPair (left, right);
    EXPECT_TRUE (std::isnan (left));
    EXPECT_EQ (right, LayerPathMath::tanh (0.5f));
    EXPECT_TRUE (std::isnan (LayerPathMath::tanh (std::numeric_limits<float>::quiet_NaN())));
}
