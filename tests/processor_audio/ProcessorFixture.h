#pragma once

#include "VelunderProcessor.h"

#include <gtest/gtest.h>

#include <initializer_list>

/** A prepared processor and the means to feed it blocks of audio and MIDI. */
class ProcessorFixture : public ::testing::Test
{
protected:
    /** Prepares the processor as a host does: channel layout and rate first, then prepareToPlay. */
    void prepare (double sampleRate, int blockSize, int numChannels = 2)
    {
        processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void setParameter (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float rawValue (const char* id) const
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    /** Runs one block of silence on every channel with the given MIDI. */
    void processSilence (int numSamples, const juce::MidiBuffer& midi = {})
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), numSamples);
        buffer.clear();
        auto events = midi;
        processor.processBlock (buffer, events);
    }

    /** A MIDI buffer holding the messages, each at its sample position. */
    static juce::MidiBuffer midiAt (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;

        for (const auto& [message, position] : events)
            midi.addEvent (message, position);

        return midi;
    }

    static juce::MidiMessage noteOn (int note, int channel = 1)  { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
    static juce::MidiMessage noteOff (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    VelunderProcessor processor;
};
