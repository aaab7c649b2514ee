/*
 * Tests how a scope trace is sampled. scopeColumnCount picks the number of columns for a display
 * scale and width, and readScopeColumns reads the newest scopeEntries min/max pairs of a WaveRing,
 * the ones just before its writeIndex, oldest first, into per-column highs and lows. The read
 * helper prefills its outputs with 99, a value outside full scale, so any column the reader leaves
 * unwritten fails the comparisons. setEntry writes one ring slot.
 */
#include <ScopeColumns.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
struct Columns
{
    std::vector<float> highs, lows;
};

Columns read (const WaveRing& ring, int count)
{
    Columns columns { std::vector<float> ((size_t) count, 99.0f), std::vector<float> ((size_t) count, 99.0f) };
    readScopeColumns (ring, count, columns.highs.data(), columns.lows.data());
    return columns;
}

void setEntry (WaveRing& ring, int index, float low, float high)
{
    ring.minima[(size_t) index] = low;
    ring.maxima[(size_t) index] = high;
}
} // namespace

TEST (ScopeColumns, OneColumnPerPhysicalPixel)
{
    // The count is the scale times the logical width, as with 1.5 * 1056 = 1584. A scale below 1
    // or NaN counts as 1, and the result is never below 8.
    EXPECT_EQ (scopeColumnCount (1.0f, 1056.0f), 1056);
    EXPECT_EQ (scopeColumnCount (2.0f, 1056.0f), 2112);
    EXPECT_EQ (scopeColumnCount (1.5f, 1056.0f), 1584);
    EXPECT_EQ (scopeColumnCount (0.5f, 1056.0f), 1056) << "never fewer columns than logical pixels";
    EXPECT_EQ (scopeColumnCount (std::numeric_limits<float>::quiet_NaN(), 1056.0f), 1056);
    EXPECT_EQ (scopeColumnCount (1.0f, 3.0f), 8) << "at least 8 columns";
}

TEST (ScopeColumns, AWriteIndexBelowTheShownSpanWrapsToTheRingsEnd)
{
    auto ring = std::make_unique<WaveRing>();
    constexpr int writeIndex = 100;

    // Entries the trace must not show hold full scale; the shown ones a ramp by position.
    for (int i = 0; i < WaveRing::size; ++i)
        setEntry (*ring, i, -1.0f, 1.0f);

    for (int j = 0; j < scopeEntries; ++j)
    {
        const auto value = (float) (j % 100) / 100.0f;
        // The shown span ends just before writeIndex. Adding WaveRing::size before the modulo
        // keeps the slot non-negative when writeIndex is smaller than scopeEntries, so the span
        // wraps to the ring's end.
        setEntry (*ring, (writeIndex - scopeEntries + j + WaveRing::size) % WaveRing::size, -value, value);
    }

    ring->writeIndex = writeIndex;
    // With one column per entry, each column must equal its entry exactly, in order from oldest to
    // newest.
    const auto columns = read (*ring, scopeEntries);

    for (int j = 0; j < scopeEntries; ++j)
    {
        const auto value = (float) (j % 100) / 100.0f;
        ASSERT_EQ (columns.highs[(size_t) j], value) << "entry " << j;
        ASSERT_EQ (columns.lows[(size_t) j], -value) << "entry " << j;
    }
}

TEST (ScopeColumns, SamplesThatAreNotFiniteCountAsSilence)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    auto ring = std::make_unique<WaveRing>();
    ring->writeIndex = 0;
    // A writeIndex of 0 puts the shown span in the last scopeEntries slots of the ring.
    const auto first = WaveRing::size - scopeEntries;

    // With 1200 columns each column spans two entries.
    setEntry (*ring, first + 0, nan, nan);
    setEntry (*ring, first + 1, nan, nan);
    setEntry (*ring, first + 2, -inf, inf);
    setEntry (*ring, first + 3, -0.25f, 0.5f);
    // Entry 4 is left out altogether rather than read as zero. Otherwise column 2's low would be 0
    // instead of 0.1.
    setEntry (*ring, first + 4, 0.2f, nan);
    setEntry (*ring, first + 5, 0.1f, 0.3f);

    const auto columns = read (*ring, scopeEntries / 2);

    // Column 0 has no finite entry and reads flat 0. In column 1 the infinite entry adds nothing,
    // leaving 0.5 and -0.25 from entry 3.
    EXPECT_EQ (columns.highs[0], 0.0f);
    EXPECT_EQ (columns.lows[0], 0.0f);
    EXPECT_EQ (columns.highs[1], 0.5f);
    EXPECT_EQ (columns.lows[1], -0.25f);
    EXPECT_EQ (columns.highs[2], 0.3f);
    EXPECT_EQ (columns.lows[2], 0.1f);

    for (size_t i = 0; i < columns.highs.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (columns.highs[i]) && std::isfinite (columns.lows[i])) << i;
        ASSERT_LE (columns.lows[i], columns.highs[i]) << i;
    }
}

TEST (ScopeColumns, PeaksAreClampedToFullScaleAndAnUnwrittenRingIsFlat)
{
    auto ring = std::make_unique<WaveRing>();
    // A writeIndex of 2400 makes slots 0 and 1 the oldest entries shown.
    ring->writeIndex = 2400;
    setEntry (*ring, 0, -3.0f, 7.0f);
    setEntry (*ring, 1, 0.6f, 0.4f);

    const auto columns = read (*ring, 1056);

    EXPECT_EQ (columns.highs[0], 1.0f);
    EXPECT_EQ (columns.lows[0], -1.0f);

    // Reading one column per entry isolates slot 1, whose minimum lies above its maximum.
    const auto single = read (*ring, scopeEntries);
    EXPECT_EQ (single.highs[1], 0.0f) << "a minimum above its maximum draws nothing";
    EXPECT_EQ (single.lows[1], 0.0f);

    // A freshly constructed ring must read flat zero in every column.
    const auto flat = read (WaveRing {}, 1056);

    for (size_t i = 0; i < flat.highs.size(); ++i)
        ASSERT_TRUE (flat.highs[i] == 0.0f && flat.lows[i] == 0.0f) << i;
}

TEST (ScopeColumns, MoreColumnsThanEntriesShareEntries)
{
    auto ring = std::make_unique<WaveRing>();
    ring->writeIndex = 2400;
    setEntry (*ring, 2399, -0.5f, 0.5f);

    // With twice as many columns as entries, slot 2399 feeds the last two columns. Column 4797
    // comes from the zero slot 2398.
    const auto columns = read (*ring, 4800);

    EXPECT_EQ (columns.highs[4799], 0.5f);
    EXPECT_EQ (columns.highs[4798], 0.5f);
    EXPECT_EQ (columns.highs[4797], 0.0f);
}
