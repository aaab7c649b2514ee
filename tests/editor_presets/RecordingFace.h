/*
 * Wraps another EditorFace and forwards every call to it unchanged. The one exception is
 * preset-file loads, which are also appended to a list before being passed on. Tests can then
 * check which preset files an editor action asked to load, while the wrapped face still performs
 * the load. The wrapped face is held by reference, so it must outlive this object.
 */
#pragma once

#include "EditorFace.h"

#include <vector>

/** Passes everything on to a real processor and records the preset files it was asked to load. */
class RecordingFace : public EditorFace
{
public:
    /* Keeps only a reference; nothing is copied or owned, so `realFace` must stay alive for as
       long as this face is used. */
    explicit RecordingFace (EditorFace& realFace) : real (realFace) {}

    /* Filled in call order, one entry per loadPresetFile call. The same file asked for twice
       appears twice. The list is never cleared here. */
    std::vector<juce::File> loadedFiles;

    juce::AudioProcessor& getAudioProcessor() override                { return real.getAudioProcessor(); }
    juce::AudioProcessorValueTreeState& getParameterTree() override    { return real.getParameterTree(); }
    UserEditHistory& getEditHistory() override                        { return real.getEditHistory(); }
    PublishedReadings readPublishedValues() const override             { return real.readPublishedValues(); }
    const WaveRing& getInputScope() const override                    { return real.getInputScope(); }
    const WaveRing& getOutputScope() const override                   { return real.getOutputScope(); }
    void convertToLayerMode() override                                { real.convertToLayerMode(); }
    void randomiseLayer (bool subtle, int layer) override              { real.randomiseLayer (subtle, layer); }
    int getActiveAbSlot() const override                              { return real.getActiveAbSlot(); }
    void selectAbSlot (int slot) override                             { real.selectAbSlot (slot); }
    void copyToOtherAbSlot() override                                 { real.copyToOtherAbSlot(); }
    void loadFactoryPreset (int index) override                       { real.loadFactoryPreset (index); }
    bool savePresetFile (const juce::File& file) override             { return real.savePresetFile (file); }
    juce::File presetsFolder() const override                         { return real.presetsFolder(); }
    bool saveUserDefaults() override                                  { return real.saveUserDefaults(); }
    juce::File settingsFile() const override                          { return real.settingsFile(); }
    bool hasUserSample (int layer) const override                     { return real.hasUserSample (layer); }
    juce::String getUserSampleName (int layer) const override         { return real.getUserSampleName (layer); }
    juce::uint32 getUserSampleGeneration (int layer) const override { return real.getUserSampleGeneration (layer); }
    void collectRetiredUserSamples() override                         { real.collectRetiredUserSamples(); }

    void userSampleThumbnail (int layer, float* out, int points) const override
    {
        real.userSampleThumbnail (layer, out, points);
    }

    juce::String importUserOneShot (int layer, const juce::File& file) override
    {
        return real.importUserOneShot (layer, file);
    }

    bool loadPresetFile (const juce::File& file) override
    {
        /* The file is recorded before forwarding, so it is listed even when the real load returns
           false. */
        loadedFiles.push_back (file);
        return real.loadPresetFile (file);
    }

private:
    EditorFace& real;
};
