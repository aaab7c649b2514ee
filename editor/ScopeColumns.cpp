/*
 * Reduces the most recent scopeEntries slots of a WaveRing's per-slot maxima and minima to one
 * high/low pair for each drawn column. The ring's values are read with relaxed atomic loads. A
 * column covers a contiguous run of slots, and the pair is clamped to [-1, 1]. scopeColumnCount
 * decides how many columns a width needs at the display's pixel scale.
 */
#include "ScopeColumns.h"
#include "FiniteValues.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int ringMask = WaveRing::size - 1;
// The mask turns the wrap of the index into an `&`, and even turns a negative index into its
// wrapped slot.
static_assert ((WaveRing::size & ringMask) == 0, "the ring index is masked, so its size must be a power of two");
} // namespace

float scopePixelScale (float physicalPixelScale)
{
    // A non-finite scale, or one below 1, counts as 1, so a scope is never drawn at less than one
    // column per point.
    return std::isfinite (physicalPixelScale) ? std::max (physicalPixelScale, 1.0f) : 1.0f;
}

int scopeColumnCount (float physicalPixelScale, float width)
{
    // At a scale of 2 and a width of 300, this gives 600 columns. The count is kept between 8 and
    // 65536.
    const auto columns = scopePixelScale (physicalPixelScale) * std::max (width, 0.0f);
    return std::max ((int) std::min (columns, 65536.0f), 8);
}

void readScopeColumns (const WaveRing& ring, int columns, float* highs, float* lows)
{
    // This is the oldest of the last scopeEntries slots before the write position. It may be
    // negative, and the mask below wraps it.
    const auto first = (ring.writeIndex.load (std::memory_order_relaxed) & ringMask) - scopeEntries;

    for (int i = 0; i < columns; ++i)
    {
        // Spreads the entries over the columns, with the products done in long long so they cannot
        // overflow. With 100 entries and 40 columns, column 0 reads entries 0 and 1, and column 1
        // reads entries 2 to 4. When there are more columns than entries, j1 is raised so each
        // column reads at least one entry.
        const auto j0 = (int) (((long long) i * scopeEntries) / columns);
        const auto j1 = std::max (j0 + 1, (int) (((long long) (i + 1) * scopeEntries) / columns));

        // Starting from the opposite extremes lets the first entry set both values. Non-finite
        // entries count as 0.
        auto hi = -1.0f;
        auto lo = 1.0f;

        for (int j = j0; j < j1; ++j)
        {
            const auto index = (size_t) ((first + j) & ringMask);
            hi = std::max (hi, finiteOrZero (ring.maxima[index].load (std::memory_order_relaxed)));
            lo = std::min (lo, finiteOrZero (ring.minima[index].load (std::memory_order_relaxed)));
        }

        hi = std::clamp (hi, -1.0f, 1.0f);
        lo = std::clamp (lo, -1.0f, 1.0f);

        // If the slots' minima lie above their maxima, the column is drawn as a flat line at 0.
        if (lo > hi)
            hi = lo = 0.0f;

        highs[i] = hi;
        lows[i] = lo;
    }
}
