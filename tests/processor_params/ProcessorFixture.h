#pragma once

#include "VelunderProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A fresh processor per test, with helpers that read and set parameters by identifier. */
class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* param = processor.apvts.getParameter (id);
        EXPECT_NE (param, nullptr) << id;
        return *param;
    }

    float plainValue (const juce::String& id)            { return processor.apvts.getRawParameterValue (id)->load(); }
    float normalisedValue (const juce::String& id)       { return parameter (id).getValue(); }

    void setPlain (const juce::String& id, float value)
    {
        auto& param = parameter (id);
        param.setValueNotifyingHost (param.convertTo0to1 (value));
    }

    void setNormalised (const juce::String& id, float value) { parameter (id).setValueNotifyingHost (value); }

    /** Writes pending parameter changes into the state tree, where the undo manager records them. */
    void flushToUndoHistory()                            { processor.apvts.copyState(); }

    /** Makes the current values the baseline that undo returns to. */
    void startCleanHistory()
    {
        flushToUndoHistory();
        processor.undoManager.clearUndoHistory();
    }

    /** Every parameter's normalised value, in host order. */
    std::vector<float> allNormalisedValues()
    {
        std::vector<float> values;

        for (auto* param : processor.getParameters())
            values.push_back (param->getValue());

        return values;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VelunderProcessor processor;
};
