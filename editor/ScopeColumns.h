#pragma once

#include "WaveRing.h"

/** Ring entries a scope trace shows: 2400 buckets of 32 samples, 1.6 s at 48 kHz. */
inline constexpr int scopeEntries = 2400;

/** The pixel scale the traces are drawn at: the physical scale, at least 1. */
float scopePixelScale (float physicalPixelScale);

/** Columns of a trace across `width` logical pixels: one per physical pixel, at least 8. */
int scopeColumnCount (float physicalPixelScale, float width);

/** Reduces the scopeEntries ring entries before the write index, oldest first, to `columns`
    ranges: highs[i] and lows[i] are the largest maximum and smallest minimum of column i,
    within -1..1, both 0 when the column holds nothing sensible. Entries that are not finite
    count as 0. Safe while the audio thread writes the ring.
*/
void readScopeColumns (const WaveRing& ring, int columns, float* highs, float* lows);
