/*
 * Turns the pitch history into graph geometry. `centreNote` picks the note the graph centres on,
 * and `noteY` maps notes to heights around centreY. `labels` names each C and G within an octave
 * of the centre. `points` walks the ring buffer from oldest to newest and returns dots whose alpha
 * follows the tracker's confidence, with breaks wherever entries were skipped.
 */
#include "PitchGraph.h"
#include "FiniteValues.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace pitchgraph
{
float noteY (float note, int centre)
{
    // 320 * 0.5 / 12 gives 13.33 px per semitone; a note at centre + 12 sits at 350 - 160 = 190.
    return centreY - (note - (float) centre) / 12.0f * 320.0f * 0.5f;
}

int centreNote (const std::array<float, EditorHistories::size>& notes)
{
    double sum = 0.0;
    int count = 0;

    for (const auto note : notes)
    {
        if (std::isfinite (note) && note > 0.0f)
        {
            sum += note;
            ++count;
        }
    }

    // Example: notes 60 and 61 average 60.5, which rounds away from zero to 61.
    return count > 0 ? (int) std::round ((float) (sum / count)) : 57;
}

bool isBlackKey (int note)
{
    // The double modulo keeps negative notes in 0..11, so -1 gives pitch class 11.
    const auto pitchClass = ((note % 12) + 12) % 12;
    return ((1 << pitchClass) & 0x054a) != 0;
}

std::vector<Label> labels (int centre)
{
    std::vector<Label> result;

    // Walks from centre + 12 down to centre - 12, so the labels come out top to bottom.
    for (int note = centre + noteRange; note >= centre - noteRange; --note)
    {
        const auto remainder = note % 12;

        if (remainder == 0 || remainder == 7)
            result.push_back ({ juce::MidiMessage::getMidiNoteName (note, true, true, 4),
                                { 584, (int) noteY ((float) note, centre) - 6, 30, 12 } });
    }

    return result;
}

std::vector<Point> points (const EditorHistories& histories, int centre)
{
    std::vector<Point> result;
    auto lineBroken = true;

    for (int k = 0; k < EditorHistories::size; ++k)
    {
        // Starting at nextIndex and wrapping visits each slot once; k, not the slot, sets the x
        // position.
        const auto index = (size_t) ((k + histories.nextIndex) % EditorHistories::size);
        const auto note = histories.pitchNote[index];

        if (! std::isfinite (note) || note <= 0.0f || std::abs (note - (float) centre) > (float) noteRange)
        {
            lineBroken = true;
            continue;
        }

        const auto confidence = histories.confidence[index];
        // Confidence 1 gives alpha 0.65; a non-finite confidence counts as 0 and gives 0.15; the
        // result is clamped to 0..1.
        const auto alpha = 0.15f + 0.5f * finiteOrZero (confidence);

        // x runs from 614 for k = 0 to 1082 for the last entry.
        result.push_back ({ { left + (float) k * width / (float) (EditorHistories::size - 1), noteY (note, centre) },
                            juce::jlimit (0.0f, 1.0f, alpha),
                            lineBroken });
        // Only the first point after a run of skipped entries starts a new line.
        lineBroken = false;
    }

    return result;
}
} // namespace pitchgraph
