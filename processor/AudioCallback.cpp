/*
 * Runs the audio callback in this order: it guards and meters the input, snapshots the parameters,
 * and renders the block in spans cut at each MIDI event's sample position, so note changes land on
 * that sample. It then publishes pitch, layer, gain-reduction and level readings in atomics for
 * readPublishedValues. Note state is a stack of held notes with the newest last, plus a release
 * countdown in samples that advanceMidiNote ages before each span.
 */
#include "VelunderProcessor.h"

#include "InputGuard.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float meterDecayPerBlock = 0.8f;

/** Stores the larger of a new peak and the decayed old reading. */
void publishPeak (std::atomic<float>& meter, float peak) noexcept
{
    // Example: an old reading of 0.5 decays to 0.4, so a new peak of 0.3 stores 0.4 and a new peak
    // of 0.6 stores 0.6.
    meter.exchange (std::max (peak, meter.load() * meterDecayPerBlock));
}

/** Removes entry `index` from the held-note stack; the later entries move down by one. */
template <typename HeldNotes>
void removeHeldNoteAt (HeldNotes& notes, int32_t& count, int32_t index) noexcept
{
    // Example: notes 60, 64, 67 with count 3 and index 0 become 64, 67 with count 2; the slot past
    // the count keeps its old value.
    std::copy (notes.begin() + index + 1, notes.begin() + count, notes.begin() + index);
    --count;
}

template <typename HeldNotes>
void removeHeldNote (HeldNotes& notes, int32_t& count, int32_t note) noexcept
{
    const auto end = notes.begin() + count;
    const auto found = std::find (notes.begin(), end, note);

    if (found != end)
        removeHeldNoteAt (notes, count, (int32_t) (found - notes.begin()));
}
} // namespace

//==============================================================================
void VelunderProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const auto n = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, n);

    if (n == 0 || buffer.getNumChannels() == 0)
        return;

    auto* left = buffer.getWritePointer (0);
    // With one channel, right aliases left, so the guard below runs only once and the engine gets
    // the same pointer twice.
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : left;

    // Before anything reads the input, meters and scope included.
    InputGuard::makeSafe (left, n);

    if (right != left)
        InputGuard::makeSafe (right, n);

    publishPeak (inputLevel, buffer.getMagnitude (0, n));
    pushScope (inputScope, left, n);

    // Holds off the message thread from freeing a user sample that this block's snapshot may point at.
    audioBusyCount.fetch_add (1);

    EngineParams params;
    snapshotParameters (params);

    int position = 0;

    const auto renderUpTo = [&] (int end)
    {
        advanceMidiNote (end - position);
        engine.process (left + position, right + position, end - position, params);
        position = end;
    };

    // Events are read as raw bytes: building a juce::MidiMessage from a long SysEx would allocate.
    for (const auto event : midi)
    {
        // An event outside the block is clamped to its start or end. Example: with n 512 and
        // events at 100, 100 and 300, the spans run 0-100, then both events, 100-300, the third
        // event, and 300-512 after the loop.
        const auto eventPosition = juce::jlimit (0, n, event.samplePosition);

        if (eventPosition > position)
            renderUpTo (eventPosition);

        handleMidiEvent (event.data, event.numBytes);
    }

    if (position < n)
        renderUpTo (n);

    audioBusyCount.fetch_sub (1);

    pitchHz.exchange (engine.midiHz > 0.0f ? engine.midiHz : engine.trackedHz);
    pitchConfidence.exchange (engine.trackerConfidence);
    recognisedNote.exchange (engine.trackerNote);
    tuningOffsetCents.exchange (engine.tuningOffset * 100.0f);

    for (size_t i = 0; i < layerLevels.size(); ++i)
        layerLevels[i].exchange (engine.voices[i].envLevel);

    compGainReductionDb.exchange (engine.compReductionMaxDb);
    limiterGainReductionDb.exchange (engine.limiterReductionMaxDb);

    publishPeak (outputLevel, buffer.getMagnitude (0, n));
    pushScope (outputScope, left, n);
}

//==============================================================================
void VelunderProcessor::handleMidiEvent (const juce::uint8* data, int size) noexcept
{
    // Every message the note state uses has three bytes; SysEx and the other system messages
    // match none of the cases below.
    if (size < 3)
        return;

    const auto type = data[0] & 0xf0;
    const int32_t number = data[1];
    const int32_t value = data[2];

    if (type == 0x90 && value > 0)
    {
        // A note pressed again is first taken out, so it moves to the top instead of appearing
        // twice. When the stack is still full, the oldest entry at index 0 is dropped.
        removeHeldNote (heldNotes, heldNoteCount, number);

        if (heldNoteCount == (int32_t) heldNotes.size())
            removeHeldNoteAt (heldNotes, heldNoteCount, 0);

        heldNotes[(size_t) heldNoteCount++] = number;
        activeNote = number;
        noteReleaseCountdown = -1;
        engine.newNote = true;
    }
    else if (type == 0x80 || type == 0x90)
    {
        // A note-on with velocity zero counts as a note-off here. The active note falls back to
        // the newest note still held.
        removeHeldNote (heldNotes, heldNoteCount, number);

        if (heldNoteCount > 0)
        {
            activeNote = heldNotes[(size_t) heldNoteCount - 1];
        }
        else
        {
            // The released note keeps sounding for one second of processed samples.
            const auto rate = getSampleRate();
            // While notes are held the countdown is -1, meaning none is running. At 44100 Hz it
            // starts at 44100; with no rate set yet it starts at 48000.
            noteReleaseCountdown = rate > 0.0 ? (int32_t) rate : 48000;
        }
    }
    else if (type == 0xb0 && (number == 123 || number == 120))
    {
        // Controllers 123 and 120 (all notes off, all sound off) silence at once, with no release
        // countdown.
        activeNote = -1;
        heldNoteCount = 0;
        noteReleaseCountdown = 0;
    }
    else if (type == 0xe0)
    {
        // The 14-bit bend takes the first data byte as the low part and the second as the high
        // part, centred on 8192: bytes 0,0 give -1, 0,64 give 0, and 127,127 give 8191/8192.
        pitchBend = (float) ((number | (value << 7)) - 8192) / 8192.0f;
    }
}

void VelunderProcessor::advanceMidiNote (int count) noexcept
{
    // The countdown runs only once every note is released and it is not -1. It is aged by the
    // length of the span about to be rendered.
    if (heldNoteCount == 0 && noteReleaseCountdown >= 0)
    {
        noteReleaseCountdown -= count;

        if (noteReleaseCountdown <= 0)
        {
            noteReleaseCountdown = 0;
            activeNote = -1;
        }
    }

    const auto bendRange = globalParamValues[(size_t) GlobalParameter::bendRange]->load();

    // Equal-tempered pitch, with note 69 at 440 Hz and the bend scaled by bendRange semitones.
    // Example: note 60 with no bend gives 261.6 Hz; with bendRange 2 and bend 0.5 it sounds one
    // semitone higher.
    engine.midiHz = activeNote >= 0
                        ? 440.0f * std::pow (2.0f, (bendRange * pitchBend + (float) activeNote - 69.0f) / 12.0f)
                        : 0.0f;

    midiNote.exchange (activeNote);
}

void VelunderProcessor::pushScope (WaveRing& ring, const float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto x = samples[i];

        // The first sample of a bucket seeds its minimum and maximum. bucketCount carries over
        // between calls, so one bucket can span two blocks.
        if (ring.bucketCount == 0)
        {
            ring.runMin = ring.runMax = x;
            ring.bucketCount = 1;
            continue;
        }

        ring.runMin = std::min (ring.runMin, x);
        ring.runMax = std::max (ring.runMax, x);

        if (++ring.bucketCount == WaveRing::bucketLength)
        {
            // The pair is stored before writeIndex moves on, and the index wraps to 0 after size
            // buckets.
            const auto index = ring.writeIndex.load (std::memory_order_relaxed);
            ring.minima[(size_t) index].store (ring.runMin, std::memory_order_relaxed);
            ring.maxima[(size_t) index].store (ring.runMax, std::memory_order_relaxed);
            ring.writeIndex.store ((index + 1) % WaveRing::size, std::memory_order_relaxed);
            ring.bucketCount = 0;
        }
    }
}

PublishedReadings VelunderProcessor::readPublishedValues() const
{
    PublishedReadings readings;
    readings.inputLevel = inputLevel.load();
    readings.outputLevel = outputLevel.load();
    readings.pitchHz = pitchHz.load();
    readings.compGainReductionDb = compGainReductionDb.load();
    readings.limiterGainReductionDb = limiterGainReductionDb.load();
    readings.pitchConfidence = pitchConfidence.load();
    readings.tuningOffsetCents = tuningOffsetCents.load();
    readings.recognisedNote = recognisedNote.load();
    readings.midiNote = midiNote.load();

    for (size_t layer = 0; layer < readings.layerLevels.size(); ++layer)
        readings.layerLevels[layer] = layerLevels[layer].load();

    return readings;
}
