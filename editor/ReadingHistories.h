#pragma once

#include "EditorFace.h"

#include <array>

/** The last 240 refresh ticks of the compressor and limiter gain reduction, the pitch as a
    fractional MIDI note and the tracker confidence, as rings sharing one write position.
*/
class ReadingHistories
{
public:
    static constexpr int length = 240;
    using History = std::array<float, length>;

    /** Records one tick's readings. The pitch counts only while the input level is above the
        threshold (dB; -100 or below lets any level through) and the pitch is above 0; else 0.
    */
    void record (const PublishedReadings& readings, float thresholdDb);

    const History& compGainReduction() const noexcept     { return compGr; }
    const History& limiterGainReduction() const noexcept  { return limiterGr; }
    const History& pitchNote() const noexcept             { return pitchNotes; }
    const History& confidence() const noexcept            { return confidences; }
    /** The entry written next, which after a full ring is the oldest. */
    int nextIndex() const noexcept                        { return index; }

private:
    History compGr {}, limiterGr {}, pitchNotes {}, confidences {};
    int index = 0;
};
