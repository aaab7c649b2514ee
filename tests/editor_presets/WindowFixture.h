#pragma once

#include "PresetContext.h"
#include "RecordingFace.h"
#include "TemporaryUserHome.h"
#include "VelunderProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

/** A processor in a private user home and a stand-in for its window: the status messages shown,
    the undo steps opened, the times the layer controls were bound again, and the chooser slot.
*/
class WindowFixture : public ::testing::Test
{
protected:
    using Message = std::pair<juce::String, int>;

    PresetContext context()
    {
        return { face,
                 window.get(),
                 [this] (const juce::String& text, int lifetime) { messages.emplace_back (text, lifetime); },
                 [this] (const std::function<void()>& change) { ++undoSteps; change(); },
                 [this] { ++rebinds; },
                 chooser };
    }

    void closeWindow() { window.reset(); }

    float plain (const juce::String& id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    void setPlain (const juce::String& id, float value)
    {
        auto* param = processor.getParameterTree().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    juce::String userPresetName() { return processor.getParameterTree().state.getProperty ("userPresetName").toString(); }

    juce::File presetsFolder() { return VelunderProcessor::getPresetsFolder(); }

    /** A file the user already has in the presets folder. */
    juce::File existingPreset (const juce::String& fileName)
    {
        const auto file = presetsFolder().getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("the user's earlier preset");
        return file;
    }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    VelunderProcessor processor;
    RecordingFace face { processor };
    std::unique_ptr<juce::Component> window = std::make_unique<juce::Component>();
    std::unique_ptr<juce::FileChooser> chooser;
    std::vector<Message> messages;
    int undoSteps = 0;
    int rebinds = 0;
};
