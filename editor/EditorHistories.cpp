/*
 * Writes one entry of each ring at the shared index and then advances it, wrapping from 239 back
 * to 0.
 */
#include "EditorHistories.h"

#include <cmath>

void EditorHistories::record (const PublishedReadings& readings, float thresholdDb)
{
    const auto h = (size_t) nextIndex;

    compGr[h] = readings.compGainReductionDb;
    limiterGr[h] = readings.limiterGainReductionDb;

    // Converts the threshold from dB to a linear level, so -20 dB gives 10^(-1) = 0.1.
    const auto gate = thresholdDb > -100.0f ? std::pow (10.0f, thresholdDb * 0.05f) : 0.0f;
    const auto hz = readings.pitchHz;

    // 440 Hz gives note 69 and 880 Hz gives 81, and a zero or negative frequency is stored as 0.
    pitchNote[h] = (readings.inputLevel > gate && hz > 0.0f) ? std::log2 (hz / 440.0f) * 12.0f + 69.0f
                                                            : 0.0f;
    confidence[h] = readings.pitchConfidence;

    nextIndex = (nextIndex + 1) % size;
}
