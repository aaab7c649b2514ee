#pragma once

#include "ProcessorTestAccess.h"
#include "StateKeys.h"
#include "TemporaryUserHome.h"
#include "UserSampleBlock.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <vector>

/** A fresh processor in a private user home, with the means to read and set its parameters by
    identifier and to feed it blocks of audio and MIDI. The static helpers work on any instance.
*/
class ProcessorFixture : public ::testing::Test
{
public:
    static juce::RangedAudioParameter& parameter (VelunderProcessor& p, const juce::String& id)
    {
        auto* param = p.getParameterTree().getParameter (id);
        EXPECT_NE (param, nullptr) << id;
        return *param;
    }

    /** The value in the parameter's own units. */
    static float plain (VelunderProcessor& p, const juce::String& id)
    {
        return p.getParameterTree().getRawParameterValue (id)->load();
    }

    /** Sets a value in the parameter's own units, telling the host. */
    static void setPlain (VelunderProcessor& p, const juce::String& id, float value)
    {
        auto& param = parameter (p, id);
        param.setValueNotifyingHost (param.convertTo0to1 (value));
    }

    static float plainDefault (VelunderProcessor& p, const juce::String& id)
    {
        auto& param = parameter (p, id);
        return param.convertFrom0to1 (param.getDefaultValue());
    }

    /** Every parameter's normalised value, in host order. */
    static std::vector<float> normalisedValues (VelunderProcessor& p)
    {
        std::vector<float> values;

        for (auto* param : p.getParameters())
            values.push_back (param->getValue());

        return values;
    }

    /** Gives layer index `layer` a one-shot the way a restored state does: the stored block, then the rebuild. */
    static void storeOneShot (VelunderProcessor& p, int layer, const UserSample& sample, const juce::String& name)
    {
        auto& state = p.getParameterTree().state;
        state.setProperty (StateKeys::sampleProperty (layer), UserSampleBlock::encode (sample), nullptr);
        state.setProperty (StateKeys::sampleNameProperty (layer), name, nullptr);
        ProcessorTestAccess::restoreUserSamples (p, state);
    }

protected:
    juce::RangedAudioParameter& parameter (const juce::String& id) { return parameter (processor, id); }
    float plain (const juce::String& id) { return plain (processor, id); }
    void setPlain (const juce::String& id, float value) { setPlain (processor, id, value); }
    float normalised (const juce::String& id) { return parameter (id).getValue(); }
    void setNormalised (const juce::String& id, float value) { parameter (id).setValueNotifyingHost (value); }
    std::vector<float> normalisedValues() { return normalisedValues (processor); }

    /** Makes the current values the baseline that undo returns to. */
    void startCleanHistory() { processor.getEditHistory().clear(); }

    /** Runs `change` as one undo step, as the window runs a user's command. */
    void asUserStep (const std::function<void()>& change)
    {
        processor.getEditHistory().beginCommand();
        change();
        processor.getEditHistory().endCommand();
    }

    //==============================================================================
    /** Prepares the processor as a host does: channel layout and rate first, then prepareToPlay. */
    void prepare (double sampleRate, int blockSize, int numChannels = 2)
    {
        processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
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

    static juce::MidiMessage noteOn (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
    static juce::MidiMessage noteOff (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    VelunderProcessor processor;
};
