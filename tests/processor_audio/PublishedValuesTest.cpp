/*
 * Tests the values readPublishedValues exposes after processBlock: peak meters that hold and
 * decay, engine readings, the MIDI note's pitch in place of the tracked pitch, and no publishing
 * for an empty block. It also tests the input and output scope rings, which store a minimum and
 * maximum for each 32 samples of channel 0. PublishedValues uses 256-sample blocks at 48000 Hz.
 * Scope uses 512-sample blocks with a channel count that MonoScope overrides.
 */
#include "ProcessorFixture.h"

#include <cmath>

class PublishedValues : public ProcessorFixture
{
protected:
    void SetUp() override { prepare (48000.0, 256); }

    /** Runs one block whose channel c holds a single sample of `peaks[c]`. */
    juce::AudioBuffer<float> processPeaks (float peakLeft, float peakRight)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        // The peaks sit at different positions, but only their size matters to the meter.
        buffer.setSample (0, 10, peakLeft);
        buffer.setSample (1, 20, peakRight);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    }
};

TEST_F (PublishedValues, InputMeterHoldsThePeakOfAllChannelsAndDecaysPerBlock)
{
    processPeaks (0.1f, -0.5f);
    // The meter takes the largest absolute sample over all channels: -0.5 gives 0.5.
    EXPECT_FLOAT_EQ (processor.readPublishedValues().inputLevel, 0.5f);

    processPeaks (-1.0f, 0.0f);
    EXPECT_FLOAT_EQ (processor.readPublishedValues().inputLevel, 1.0f);

    processPeaks (0.0f, 0.0f);
    // With silent input, the previous reading falls by a factor of 0.8 per block: 1.0, then 0.8,
    // then 0.64.
    EXPECT_FLOAT_EQ (processor.readPublishedValues().inputLevel, 0.8f);

    processPeaks (0.0f, 0.0f);
    EXPECT_FLOAT_EQ (processor.readPublishedValues().inputLevel, 0.64f);

    processPeaks (0.7f, 0.0f);
    // A new peak of 0.7 is above the decayed 0.512, so it replaces it.
    EXPECT_FLOAT_EQ (processor.readPublishedValues().inputLevel, 0.7f);
}

TEST_F (PublishedValues, OutputMeterMeasuresTheProcessedBlock)
{
    // Seeds the previous output reading so the decay branch, 0.9 × 0.8 = 0.72, competes with the
    // measured peak.
    ProcessorTestAccess::outputLevel (processor) = 0.9f;
    const auto processed = processPeaks (1.0f, 1.0f);
    // The expected peak is read from the buffer after processing, not from the input put into it.
    EXPECT_FLOAT_EQ (processor.readPublishedValues().outputLevel, std::max (processed.getMagnitude (0, 256), 0.9f * 0.8f));
}

TEST_F (PublishedValues, EngineReadingsArePublishedAfterTheBlock)
{
    // Values written into the engine before the block must appear in the published values after
    // it.
    ProcessorTestAccess::engine (processor).trackerConfidence = 0.75f;
    ProcessorTestAccess::engine (processor).trackerNote = 57;
    ProcessorTestAccess::engine (processor).tuningOffset = -0.125f;
    ProcessorTestAccess::engine (processor).voices[2].envLevel = 0.5f;

    processPeaks (0.3f, 0.3f);

    const auto& engine = ProcessorTestAccess::engine (processor);
    EXPECT_EQ (processor.readPublishedValues().pitchHz, engine.trackedHz);
    EXPECT_EQ (processor.readPublishedValues().pitchConfidence, engine.trackerConfidence);
    EXPECT_EQ (processor.readPublishedValues().recognisedNote, engine.trackerNote);
    // The tuning offset is published scaled by 100: -0.125 gives -12.5 cents.
    EXPECT_EQ (processor.readPublishedValues().tuningOffsetCents, engine.tuningOffset * 100.0f);
    EXPECT_EQ (processor.readPublishedValues().compGainReductionDb, engine.compReductionMaxDb);
    EXPECT_EQ (processor.readPublishedValues().limiterGainReductionDb, engine.limiterReductionMaxDb);

    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (processor.readPublishedValues().layerLevels[i], engine.voices[i].envLevel) << "layer " << i + 1;
}

TEST_F (PublishedValues, PitchIsTheMidiNoteWhileOneSounds)
{
    setPlain ("bendRange", 2.0f);
    processSilence (256, midiAt ({ { noteOn (81), 0 } }));
    // Note 81 with no wheel movement publishes 880 Hz.
    EXPECT_NEAR (processor.readPublishedValues().pitchHz, 880.0f, 1.0e-3f);
    EXPECT_EQ (processor.readPublishedValues().midiNote, 81);

    processSilence (256, midiAt ({ { juce::MidiMessage::allNotesOff (1), 0 } }));
    // With no note held, the published pitch falls back to the engine's tracked pitch.
    EXPECT_EQ (processor.readPublishedValues().pitchHz, ProcessorTestAccess::engine (processor).trackedHz);
    EXPECT_EQ (processor.readPublishedValues().midiNote, -1);
}

TEST_F (PublishedValues, AnEmptyBlockPublishesNothing)
{
    ProcessorTestAccess::inputLevel (processor) = 0.5f;
    ProcessorTestAccess::engine (processor).trackerConfidence = 0.25f;
    processSilence (0);
    // A zero-length block leaves the previous 0.5 reading in place. The engine's 0.25 confidence
    // is not published either.
    EXPECT_EQ (processor.readPublishedValues().inputLevel, 0.5f);
    EXPECT_EQ (processor.readPublishedValues().pitchConfidence, 0.0f);
}

//==============================================================================
class Scope : public ProcessorFixture
{
protected:
    void SetUp() override { prepare (48000.0, 512, numChannels()); }
    // Virtual so MonoScope can rerun the same setup with one channel.
    virtual int numChannels() const { return 2; }

    /** Feeds samples [first, last) of a ramp from -1 to 1 over 32 samples on channel 0, with
        a louder signal on the other channels that the scope must not see. */
    void processRamp (int first, int last)
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), last - first);

        for (int i = first; i < last; ++i)
        {
            // Uses the absolute index i, so the ramp continues across calls: i = 0 gives -1 and i
            // = 31 gives 1.
            buffer.setSample (0, i - first, -1.0f + 2.0f * (float) i / 31.0f);

            for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i - first, i % 2 == 0 ? 5.0f : -5.0f);
        }

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

TEST_F (Scope, ABucketIsWrittenAfter32SamplesOfChannelZero)
{
    const auto& ring = processor.getInputScope();

    processRamp (0, 20);
    processRamp (20, 31);
    // 20 + 11 samples leave the first 32-sample bucket one short, so nothing is written yet.
    EXPECT_EQ (ring.writeIndex.load(), 0) << "no entry after 31 samples";
    EXPECT_EQ (ring.maxima[0].load(), 0.0f);

    processRamp (31, 32);
    // The 32nd sample completes bucket 0, and writeIndex moves on to the next slot. The output
    // scope advances at the same time.
    EXPECT_EQ (ring.writeIndex.load(), 1);
    EXPECT_FLOAT_EQ (ring.minima[0].load(), -1.0f);
    EXPECT_FLOAT_EQ (ring.maxima[0].load(), 1.0f);
    EXPECT_EQ (processor.getOutputScope().writeIndex.load(), 1);
}

TEST_F (Scope, EachBucketHoldsItsOwnMinimumAndMaximum)
{
    juce::AudioBuffer<float> buffer (2, 96);
    buffer.clear();
    buffer.setSample (0, 5, 0.25f); // bucket 0: 0 .. 0.25
    buffer.setSample (0, 40, -0.5f); // bucket 1: -0.5 .. 0
    buffer.setSample (0, 70, 0.75f); // bucket 2: 0 .. 0.75 ...
    buffer.setSample (0, 71, -0.125f); // ... and -0.125
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    const auto& ring = processor.getInputScope();
    ASSERT_EQ (ring.writeIndex.load(), 3);
    // The zeros in each 32-sample bucket pull its minimum or maximum to 0 unless a sample goes
    // past zero.
    EXPECT_EQ (ring.minima[0].load(), 0.0f);
    EXPECT_EQ (ring.maxima[0].load(), 0.25f);
    EXPECT_EQ (ring.minima[1].load(), -0.5f);
    EXPECT_EQ (ring.maxima[1].load(), 0.0f);
    EXPECT_EQ (ring.minima[2].load(), -0.125f);
    EXPECT_EQ (ring.maxima[2].load(), 0.75f);
}

TEST_F (Scope, TheRingWrapsAfter4096Buckets)
{
    for (int block = 0; block < 16; ++block)
        processSilence (8192);

    EXPECT_EQ (processor.getInputScope().writeIndex.load(), 0);

    processRamp (0, 32);
    EXPECT_EQ (processor.getInputScope().writeIndex.load(), 1);
    // After the wrap, the next bucket overwrites slot 0.
    EXPECT_FLOAT_EQ (processor.getInputScope().maxima[0].load(), 1.0f);
}

class MonoScope : public Scope
{
protected:
    int numChannels() const override { return 1; }
};

TEST_F (MonoScope, AMonoBusFeedsTheScopeAndMeter)
{
    processRamp (0, 32);
    // With one channel, the ramp alone feeds the scope, and its endpoint of 1.0 sets the input
    // meter.
    EXPECT_EQ (processor.getInputScope().writeIndex.load(), 1);
    EXPECT_FLOAT_EQ (processor.getInputScope().minima[0].load(), -1.0f);
    EXPECT_FLOAT_EQ (processor.readPublishedValues().inputLevel, 1.0f);
}
