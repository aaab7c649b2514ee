/*
 * Extends ProcessorFixture with the helpers the state tests share. save and restore wrap the
 * processor's getStateInformation and setStateInformation, while binaryState and xmlTextOf convert
 * between that binary form and XML text, so a test can edit a saved state as text and feed it
 * back. patternedSample and sameSamples build one-shots and compare them by content. Snapshot
 * gathers the values, live tree, slot texts, active slot, program, one-shot pointers and undo
 * flag, so one comparison shows that a call changed none of them.
 */
#pragma once

#include "ProcessorFixture.h"

#include <array>
#include <vector>

/** A processor with the means to save, restore and compare whole states. */
class StateFixture : public ProcessorFixture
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
        /* writeInt stores the length little-endian. With the four tag bytes and the trailing zero,
           the block is length + 9 bytes, the layout SavedFormIsTheFrameworksBinaryXmlAtSchema3
           checks in a real save. */
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    static juce::String xmlTextOf (const juce::MemoryBlock& block)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        /* A block that does not parse gives an empty string, so text comparisons on it simply
           fail. */
        return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
    }

    /** A one-shot whose samples follow a pattern of its own, so two of them never match by chance. */
    static std::unique_ptr<UserSample> patternedSample (int numFrames, double sampleRate, float seed)
    {
        auto sample = std::make_unique<UserSample>();
        sample->sampleRate = sampleRate;

        /* Channel c is offset by c radians, so left and right differ. For seed 0.11 the first left
           sample is 0.5 * sin(0.11). */
        for (size_t c = 0; c < 2; ++c)
            for (int i = 0; i < numFrames; ++i)
                sample->channels[c].push_back (0.5f * std::sin (seed * (float) (i + 1) + (float) c));

        return sample;
    }

    static bool sameSamples (const UserSample* a, const UserSample* b)
    {
        /* Two nulls count as the same, meaning no one-shot in either, but a null against a sample
           does not. */
        if (a == nullptr || b == nullptr)
            return a == b;

        return a->sampleRate == b->sampleRate && a->channels == b->channels;
    }

    static juce::String slotText (const juce::ValueTree& slot)
    {
        /* An unset slot prints as "(empty)", which no stored tree's XML can equal. */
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
        /* These are raw pointers, so equality means the very same sample objects are loaded, not
           merely equal contents. */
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
        s.live = p.getParameterTree().copyState().toXmlString (juce::XmlElement::TextFormat().singleLine());
        s.slots = { slotText (ProcessorTestAccess::abSlots (p)[0]), slotText (ProcessorTestAccess::abSlots (p)[1]) };
        s.activeSlot = p.getActiveAbSlot();
        s.program = p.getCurrentProgram();

        for (size_t i = 0; i < 3; ++i)
            s.samples[i] = ProcessorTestAccess::userSamples (p)[i].load();

        s.canUndo = p.getEditHistory().canUndo();
        return s;
    }
};
