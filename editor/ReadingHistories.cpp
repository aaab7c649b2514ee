#include "ReadingHistories.h"

#include <cmath>

// Writes one slot of each ring at the shared position, then moves the position on, wrapping from
// 239 back to 0.
void ReadingHistories::record (const PublishedReadings& readings, float thresholdDb)
{
    compGr[(size_t) index] = readings.compGainReductionDb;
    limiterGr[(size_t) index] = readings.limiterGainReductionDb;

    // Converts the threshold from dB to a linear level, for example -20 dB to 0.1. A threshold of
    // -100 dB or below gives a gate of 0.
    const float gate = thresholdDb > -100.0f ? std::pow (10.0f, thresholdDb * 0.05f) : 0.0f;
    const bool pitched = readings.inputLevel > gate && readings.pitchHz > 0.0f;
    // Converts Hz to a fractional MIDI note, so 440 Hz gives 69 and 220 Hz gives 57.
    pitchNotes[(size_t) index] = pitched ? std::log2 (readings.pitchHz / 440.0f) * 12.0f + 69.0f : 0.0f;

    confidences[(size_t) index] = readings.pitchConfidence;
    index = (index + 1) % length;
}
