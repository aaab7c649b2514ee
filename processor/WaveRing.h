#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** Min/max history of a signal, one entry per 32 samples, 4096 entries.

    Written by the audio thread and read by the editor without locking: every field is a
    relaxed atomic, so a reader sees either the old or the new value of an entry.
*/
struct WaveRing
{
    static constexpr int size = 4096;
    static constexpr int bucketLength = 32;

    std::array<std::atomic<float>, size> minima {};
    std::array<std::atomic<float>, size> maxima {};
    std::atomic<int32_t> writeIndex { 0 };
    int32_t bucketCount = 0;
    float runMin = 0.0f;
    float runMax = 0.0f;
};
