/*
 * Tests the transfer curve shapes and their plotting, plus the effect readout texts. clipperCurve,
 * saturationCurve and compressorCurve map an input through a stage, and driveGain turns decibels
 * into a gain factor. transferCurve samples a curve into points inside a plot's inner area, and
 * reductionHistoryPath draws gain reduction from the top edge down. clipperPlot is the rectangle
 * the point tests map into.
 */
#include <FxPainting.h>
#include <FxReadouts.h>
#include <TransferCurves.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** The clipper plot of the third stage panel. */
const juce::Rectangle<float> clipperPlot { 580.0f, 420.0f, 234.0f, 120.0f };
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (TransferCurves, ClipperIsStraightUpToItsKneeAndNeverPassesItsCeiling)
{
    // Below the knee at 0.7 * 0.95 = 0.665, the clipper passes input through unchanged for either
    // sign.
    for (float x = 0.0f; x <= 0.665f; x += 0.005f)
    {
        ASSERT_FLOAT_EQ (clipperCurve (x, 1.0f), x) << x;
        ASSERT_FLOAT_EQ (clipperCurve (-x, 1.0f), -x) << x;
    }

    EXPECT_LT (clipperCurve (0.8f, 1.0f), 0.795f) << "the knee starts at 0.7 of 0.95";
    auto previous = clipperCurve (0.666f, 1.0f);

    // Past the knee, inputs grow 5% per step up to 40 with 12 dB of drive. The output must stay at
    // or below the 0.95 ceiling, never fall, and stay odd-symmetric.
    for (float x = 0.67f; x < 40.0f; x *= 1.05f)
    {
        const auto y = clipperCurve (x, driveGain (12.0f));
        ASSERT_LE (y, 0.95f) << x;
        ASSERT_GE (y, previous) << x;
        ASSERT_FLOAT_EQ (clipperCurve (-x, driveGain (12.0f)), -y) << x;
        previous = y;
    }

    EXPECT_NEAR (clipperCurve (1000.0f, 1.0f), 0.95f, 1.0e-6f);
}

TEST (TransferCurves, ReferenceShapes)
{
    for (float x = -1.2f; x <= 1.2f; x += 0.1f)
    {
        ASSERT_FLOAT_EQ (saturationCurve (x, driveGain (18.0f), 0, 0.0f), x) << "dry mix is the diagonal";
        // A mix of 0 is the identity in any mode. With threshold 0 and ratio 4, the compressor
        // keeps inputs at or below 0 and divides the excess above it by 4, so 40 * x becomes 10 *
        // x.
        ASSERT_FLOAT_EQ (compressorCurve (x * 40.0f, 0.0f, 4.0f), x * 40.0f <= 0.0f ? x * 40.0f : x * 10.0f);
    }

    for (int mode = 0; mode < 3; ++mode)
        EXPECT_NEAR (saturationCurve (0.0f, driveGain (6.0f), mode, 1.0f), 0.0f, 1.0e-6f) << mode;

    const auto tubeUp = saturationCurve (0.5f, driveGain (6.0f), 2, 1.0f);
    const auto tubeDown = saturationCurve (-0.5f, driveGain (6.0f), 2, 1.0f);
    // For an odd curve f(0.5) + f(-0.5) would be 0. Mode 2 must differ from that by more than
    // 0.01.
    EXPECT_GT (std::abs (tubeUp + tubeDown), 0.01f) << "the tube is asymmetric";

    // With threshold -12 and ratio 4, input -6 gives -12 + 6 / 4 = -10.5.
    EXPECT_FLOAT_EQ (compressorCurve (-6.0f, -12.0f, 4.0f), -10.5f);
    // A very low decibel value gives exactly zero gain, and 0 dB gives unity.
    EXPECT_EQ (driveGain (-100.0f), 0.0f);
    EXPECT_FLOAT_EQ (driveGain (0.0f), 1.0f);
}

TEST (TransferCurves, PointsSpanThePlotsInnerArea)
{
    // The curve is sampled at 121 points. Index 84 is input -1.5 + 84 * 0.025 = 0.6, which passes
    // unchanged and maps to y 532 - 1.8 * 104 / 2.4 = 454.
    const auto points = transferCurve ([] (float x) { return clipperCurve (x, 1.0f); }, -1.5f, 1.5f, -1.2f, 1.2f, clipperPlot);

    // Inner area (588, 428, 218, 104): input -1.5..1.5 across, output -1.2..1.2 bottom to top.
    EXPECT_FLOAT_EQ (points[0].x, 588.0f);
    EXPECT_FLOAT_EQ (points[120].x, 806.0f);
    EXPECT_FLOAT_EQ (points[60].y, 480.0f) << "input 0 at the centre";
    EXPECT_FLOAT_EQ (points[84].x, 588.0f + 218.0f * 84.0f / 120.0f);
    EXPECT_NEAR (points[84].y, 532.0f - (0.6f + 1.2f) * 104.0f / 2.4f, 1.0e-4f) << "input 0.6 is below the knee";
    EXPECT_GT (points[120].y, 532.0f - (0.95f + 1.2f) * 104.0f / 2.4f - 1.0e-3f) << "never above the ceiling";
}

TEST (TransferCurves, OutputsOutsideTheRangeAreClampedAndNonFiniteOnesDrawnAtZero)
{
    const auto wild = transferCurve ([] (float x) { return x < 0.0f ? notANumber : 100.0f * x; }, -1.0f, 1.0f, -1.0f, 1.0f, clipperPlot);

    // NaN outputs are drawn at output 0, the vertical centre y 480. An output of 100 clamps to the
    // top edge, y 428.
    EXPECT_FLOAT_EQ (wild[0].y, 480.0f);
    EXPECT_FLOAT_EQ (wild[120].y, 428.0f);

    for (const auto& point : wild)
        ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y));
}

TEST (TransferCurves, ReductionHistoryHangsFromTheTopAndIgnoresNonFiniteEntries)
{
    std::array<float, EditorHistories::size> history {};
    history[10] = notANumber;
    history[11] = std::numeric_limits<float>::infinity();
    history[12] = -5.0f;
    history[13] = 40.0f;

    // The plot starts at x 854, so its inner area spans 862 to 1080 across and 428 to 532 down,
    // inset 8 px on each side.
    const juce::Rectangle<float> plot { 838.0f + 16.0f, 420.0f, 234.0f, 120.0f };
    const auto bounds = reductionHistoryPath (history, 0, 12.0f, plot).getBounds();

    EXPECT_TRUE (std::isfinite (bounds.getX()) && std::isfinite (bounds.getBottom()));
    EXPECT_FLOAT_EQ (bounds.getY(), 428.0f);
    // 40 dB is clipped to the 12 dB maximum, which reaches the inner bottom.
    EXPECT_FLOAT_EQ (bounds.getBottom(), 532.0f) << "12 dB or more reaches the bottom";
    EXPECT_FLOAT_EQ (bounds.getX(), 862.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 1080.0f);

    history[13] = 0.0f;
    EXPECT_FLOAT_EQ (reductionHistoryPath (history, 0, 12.0f, plot).getBounds().getHeight(), 0.0f)
        << "no reduction, and nothing below the top edge for negative or non-finite values";
}

TEST (FxReadouts, Texts)
{
    // Levels at or below 0.00001 (-100 dB), zero and NaN all read "-inf". A NaN reduction reads as
    // 0.0.
    EXPECT_EQ (levelText (0.00001f), "-inf");
    EXPECT_EQ (levelText (0.0f), "-inf");
    EXPECT_EQ (levelText (notANumber), "-inf");
    EXPECT_EQ (levelText (1.0f), "0.0 dB");
    EXPECT_EQ (levelText (0.5f), "-6.0 dB");
    EXPECT_EQ (reductionText (4.26f), "4.3 dB GR");
    EXPECT_EQ (reductionText (notANumber), "0.0 dB GR");
    EXPECT_EQ (thresholdText (-12.0f), "thr -12.0 dB");
    EXPECT_EQ (ceilingText (-1.0f), "ceiling -1.0 dB");
    EXPECT_EQ (ceilingText (-0.1f), "ceiling -0.1 dB");
    // Mode numbers outside 0 to 2 fall to the nearest named mode.
    EXPECT_EQ (saturationStatusText (-1), "SOFT HARMONICS");
    EXPECT_EQ (saturationStatusText (1), "TAPE ROUNDING");
    EXPECT_EQ (saturationStatusText (2), "TUBE WARMTH");
    EXPECT_EQ (saturationStatusText (5), "TUBE WARMTH");
}
