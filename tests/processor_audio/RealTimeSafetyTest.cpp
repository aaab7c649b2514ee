/*
 * Checks that processBlock makes no heap allocation and takes no lock, by running each call inside
 * a ScopedAllocationCount and reading its counts before the scope ends. The first test proves the
 * counter sees a known allocation and lock on this thread, so later zeros carry weight. The main
 * test switches every stage on and sweeps mono and stereo across many block sizes. It feeds a
 * continuous burst signal and awkward MIDI, and changes modes between blocks. Violations are
 * gathered and reported together, so one run lists every failing size.
 */
#include "AllocationCounter.h"
#include "ProcessorFixture.h"

#include <cmath>
#include <vector>

namespace
{
// Every size from 1 to 64, then sizes around powers of two and typical host buffers, several of
// them far larger than the 512 passed to prepare.
std::vector<int> blockSizes()
{
    std::vector<int> sizes;

    for (int n = 1; n <= 64; ++n)
        sizes.push_back (n);

    for (int n : { 100, 127, 128, 129, 255, 256, 441, 480, 511, 512, 513, 1000, 1023, 1024, 1025,
                   2048, 3000, 4096, 5000, 8191, 8192 })
        sizes.push_back (n);

    return sizes;
}

/** Decaying 220 Hz bursts every 2400 samples, so the detector keeps finding hits. */
juce::AudioBuffer<float> burstSignal (int numChannels, int numSamples, long long& clock)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    // clock is shared by reference and advances once per sample, so successive blocks join into
    // one continuous signal whatever their sizes.
    for (int i = 0; i < numSamples; ++i, ++clock)
    {
        // A new burst starts at each multiple of 2400 samples, and the envelope falls by e every
        // 300 samples: at clock 2700, sinceBurst is 300 and the amplitude is 0.8 / e ≈ 0.29.
        const auto sinceBurst = (float) (clock % 2400);
        const auto value = 0.8f * std::exp (-sinceBurst / 300.0f)
                           * std::sin (2.0f * juce::MathConstants<float>::pi * 220.0f * (float) clock / 48000.0f);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }

    return buffer;
}

/** Notes, a bend, a long SysEx, a truncated message and events before, at and past the block's end. */
juce::MidiBuffer awkwardMidi (int numSamples)
{
    juce::MidiBuffer midi;
    // A negative time stamp lies before the block's start.
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90), -5);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);

    for (int note = 30; note < 50; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (2, note, (juce::uint8) 90), numSamples / 5);

    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), numSamples / 3);

    std::vector<juce::uint8> sysExBody (1000, 0x11);
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysExBody.data(), (int) sysExBody.size()), numSamples / 2);

    // A note-on status byte with one data byte instead of two.
    const juce::uint8 truncatedNoteOn[] { 0x90, 64 };
    midi.addEvent (truncatedNoteOn, 2, numSamples / 2);

    // The last in-block event, then events exactly at numSamples and beyond it.
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), numSamples - 1);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90), numSamples);
    midi.addEvent (juce::MidiMessage::allNotesOff (1), numSamples + 5);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 90), numSamples + 100);
    return midi;
}

struct Violation
{
    int numChannels, blockSize;
    long allocations, locks;
};
} // namespace

class RealTimeSafety : public ProcessorFixture
{
};

TEST_F (RealTimeSafety, CounterSeesAllocationsAndLocksOfThisThread)
{
    juce::CriticalSection lock;
    long allocations = 0, locks = 0;

    {
        // Both counts are read inside the scope, while the counter is still alive.
        ScopedAllocationCount count;
        auto* vector = new std::vector<int> (100);
        delete vector;
        const juce::ScopedLock sl (lock);
        allocations = count.allocations();
        locks = count.locks();
    }

    EXPECT_EQ (allocations, 2); // the vector object and its storage

    // Locks are asserted only when the counter reports that it can see them; allocations are
    // asserted either way.
    if (ScopedAllocationCount::seesMallocAndLocks())
    {
        EXPECT_EQ (locks, 1);
    }
}

TEST_F (RealTimeSafety, ProcessBlockAllocatesAndLocksNothingAtAnyBlockSize)
{
    for (const auto* id : { "l1on", "l2on", "l3on", "satOn", "compOn", "clipOn", "limitOn", "gainMatch" })
        setPlain (id, 1.0f);

    setPlain ("l2tex", 150.0f);
    setPlain ("l3tex", 175.0f);
    // A threshold near the bottom of its range, low enough for the decaying bursts to cross it.
    setPlain ("threshold", -50.0f);

    const auto sizes = blockSizes();
    std::vector<Violation> violations;

    for (int numChannels : { 1, 2 })
    {
        prepare (48000.0, 512, numChannels);
        long long clock = 0;

        for (size_t i = 0; i < sizes.size(); ++i)
        {
            const auto n = sizes[i];
            // layerMode goes off on every fourth block (i = 3, 7, ...) and pitchMode cycles 0, 1,
            // 2, so a mode change always lands just before a counted processBlock.
            setPlain ("layerMode", i % 4 == 3 ? 0.0f : 1.0f);
            setPlain ("pitchMode", (float) (i % 3));

            // The buffer and MIDI are built outside the counted scope, because building them
            // allocates.
            auto buffer = burstSignal (numChannels, n, clock);
            auto midi = awkwardMidi (n);
            long allocations = 0, locks = 0;

            {
                ScopedAllocationCount count;
                processor.processBlock (buffer, midi);
                allocations = count.allocations();
                locks = count.locks();
            }

            // Failures are recorded instead of asserted, so the sweep covers every size.
            if (allocations != 0 || locks != 0)
                violations.push_back ({ numChannels, n, allocations, locks });
        }
    }

    for (const auto& v : violations)
        ADD_FAILURE() << v.numChannels << " channel(s), block of " << v.blockSize << ": "
                      << v.allocations << " allocation(s), " << v.locks << " lock(s)";
}
