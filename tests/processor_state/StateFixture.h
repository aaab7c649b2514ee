#pragma once

#include "TemporaryUserHome.h"
#include "UserSampleBlock.h"
#include "VelunderProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

/** A processor in a private user home, with the means to save, restore and compare whole states. */
class StateFixture : public ::testing::Test
{
protected:
    static juce::MemoryBlock save (VelunderProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    static void restore (VelunderProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** The framework's binary form around any text: "VC2!", the byte length, the text, a zero. */
    static juce::MemoryBlock binaryState (const juce::String& xmlText)
    {
        juce::MemoryOutputStream out;
        out.write ("VC2!", 4);
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    static juce::String xmlTextOf (const juce::MemoryBlock& block)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
    }

    static void setPlain (VelunderProcessor& p, const juce::String& id, float value)
    {
        auto* param = p.apvts.getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    static float plain (VelunderProcessor& p, const juce::String& id)
    {
        return p.apvts.getRawParameterValue (id)->load();
    }

    static float defaultOf (VelunderProcessor& p, const juce::String& id)
    {
        auto* param = p.apvts.getParameter (id);
        return param->convertFrom0to1 (param->getDefaultValue());
    }

    static std::vector<float> normalisedValues (VelunderProcessor& p)
    {
        std::vector<float> values;

        for (auto* param : p.getParameters())
            values.push_back (param->getValue());

        return values;
    }

    /** A one-shot whose samples follow a pattern of its own, so two of them never match by chance. */
    static std::unique_ptr<UserSample> patternedSample (int numFrames, double sampleRate, float seed)
    {
        auto sample = std::make_unique<UserSample>();
        sample->sampleRate = sampleRate;

        for (size_t c = 0; c < 2; ++c)
            for (int i = 0; i < numFrames; ++i)
                sample->channels[c].push_back (0.5f * std::sin (seed * (float) (i + 1) + (float) c));

        return sample;
    }

    /** Gives a layer a one-shot the way a restored state does: the stored block, then the rebuild. */
    static void storeOneShot (VelunderProcessor& p, int layer, const UserSample& sample, const juce::String& name)
    {
        p.apvts.state.setProperty ("sample" + juce::String (layer), UserSampleBlock::encode (sample), nullptr);
        p.apvts.state.setProperty ("sample" + juce::String (layer) + "Name", name, nullptr);
        p.restoreUserSamples (p.apvts.state);
    }

    static bool sameSamples (const UserSample* a, const UserSample* b)
    {
        if (a == nullptr || b == nullptr)
            return a == b;

        return a->sampleRate == b->sampleRate && a->channels == b->channels;
    }

    static juce::String slotText (const juce::ValueTree& slot)
    {
        return slot.isValid() ? slot.toXmlString (juce::XmlElement::TextFormat().singleLine()) : juce::String ("(empty)");
    }

    /** Everything a restore could change, for checks that it changed nothing. */
    struct Snapshot
    {
        std::vector<float> values;
        juce::String live;
        std::array<juce::String, 2> slots;
        int activeSlot = 0;
        int program = 0;
        std::array<const UserSample*, 3> samples {};
        bool canUndo = false;

        bool operator== (const Snapshot& other) const
        {
            return values == other.values && live == other.live && slots == other.slots
                && activeSlot == other.activeSlot && program == other.program
                && samples == other.samples && canUndo == other.canUndo;
        }
    };

    static Snapshot snapshot (VelunderProcessor& p)
    {
        Snapshot s;
        s.values = normalisedValues (p);
        s.live = p.apvts.copyState().toXmlString (juce::XmlElement::TextFormat().singleLine());
        s.slots = { slotText (p.abSlots[0]), slotText (p.abSlots[1]) };
        s.activeSlot = p.activeAbSlot;
        s.program = p.getCurrentProgram();

        for (size_t i = 0; i < 3; ++i)
            s.samples[i] = p.userSamples[i].load();

        s.canUndo = p.undoManager.canUndo();
        return s;
    }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    VelunderProcessor processor;
};
