#pragma once

#include "EditorFace.h"

#include <array>

/** The window's recent past: gain reductions, pitch and confidence, one entry per full timer tick.

    Four rings of 240 entries share one write position, which after a full tick points at the
    oldest entry. Message thread only.
*/
struct EditorHistories
{
    static constexpr int size = 240;

    std::array<float, size> compGr {};
    std::array<float, size> limiterGr {};
    /** Fractional MIDI note of the published pitch; 0 when there was none or the input was below the threshold. */
    std::array<float, size> pitchNote {};
    std::array<float, size> confidence {};
    /** The entry written next, 0..239. */
    int nextIndex = 0;

    /** Stores one tick's readings and moves on; the pitch counts only while the input level is
        above the threshold (dB, -100 or below meaning no threshold).
    */
    void record (const PublishedReadings& readings, float thresholdDb);
};
