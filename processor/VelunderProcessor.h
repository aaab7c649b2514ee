#pragma once

#include "BypassDelay.h"
#include "EditorFace.h"
#include "SoundEngine.h"
#include "UserSample.h"
#include "WaveRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The plug-in's audio processor: parameters, audio and MIDI, state, presets and user one-shots. */
class VelunderProcessor : public juce::AudioProcessor,
                          public EditorFace,
                          private juce::Timer,
                          private juce::AudioProcessorValueTreeState::Listener
{
public:
    VelunderProcessor();
    ~VelunderProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    /** Builds the 113 parameters in their host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
    /** Sets the "PARAM" child `id` of a state tree to `value`, adding the child when missing. */
    static void setParamChild (juce::ValueTree& state, const juce::String& id, float value);
    static juce::File getPresetsFolder();
    static juce::File getSettingsFile();

    //==============================================================================
    // What the window may reach: see EditorFace.
    juce::AudioProcessor& getAudioProcessor() override { return *this; }
    juce::AudioProcessorValueTreeState& getParameterTree() override { return apvts; }
    UserEditHistory& getEditHistory() override { return editHistory; }
    PublishedReadings readPublishedValues() const override;
    const WaveRing& getInputScope() const override { return inputScope; }
    const WaveRing& getOutputScope() const override { return outputScope; }

    void convertToLayerMode() override;
    void randomiseLayer (bool subtle, int layer) override;

    int getActiveAbSlot() const override { return activeAbSlot; }
    void selectAbSlot (int slot) override;
    void copyToOtherAbSlot() override;

    void loadFactoryPreset (int index) override;
    bool savePresetFile (const juce::File& file) override;
    bool loadPresetFile (const juce::File& file) override;
    juce::File presetsFolder() const override { return getPresetsFolder(); }

    bool saveUserDefaults() override;
    juce::File settingsFile() const override { return getSettingsFile(); }

    juce::String importUserOneShot (int layer, const juce::File& file) override;
    bool hasUserSample (int layer) const override;
    juce::String getUserSampleName (int layer) const override;
    juce::uint32 getUserSampleGeneration (int layer) const override;
    void userSampleThumbnail (int layer, float* out, int points) const override;
    void collectRetiredUserSamples() override;

private:
    /** Tests observe the internals through this, defined in their support code only. */
    friend struct ProcessorTestAccess;

    //==============================================================================
    /** Brings a state tree from any older schema up to date. */
    juce::ValueTree migrateState (juce::ValueTree state);
    void loadUserDefaults();
    PresetIdentity readPresetIdentity() const;
    void restorePresetIdentity (const PresetIdentity& identity);
    /** Rebuilds each layer's one-shot from the blocks stored in a state tree. */
    void restoreUserSamples (const juce::ValueTree& state);
    void installUserSample (int layer, std::unique_ptr<UserSample> sample);

    /** Fills the engine's record with the current value of every parameter except "bendRange"
        and each layer's user sample; audio thread, once per block. */
    EngineParams& snapshotParameters (EngineParams& params) const noexcept;
    /** Finds the raw value of every parameter once, for the audio thread. */
    void cacheParameterValues();

    /** Reports the look-ahead limiter's delay as the latency; message thread or prepareToPlay only. */
    void updateLatency();
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    // Audio callback helpers
    void handleMidiEvent (const juce::uint8* data, int size) noexcept;
    void advanceMidiNote (int count) noexcept;
    static void pushScope (WaveRing& ring, const float* samples, int count) noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> outputLevel { 0.0f };
    std::atomic<float> pitchHz { 220.0f };
    std::atomic<float> compGainReductionDb { 0.0f };
    std::atomic<float> limiterGainReductionDb { 0.0f };
    std::atomic<float> pitchConfidence { 0.0f };
    std::atomic<float> tuningOffsetCents { 0.0f };
    std::atomic<int32_t> recognisedNote { -1 };
    std::atomic<int32_t> midiNote { -1 };
    std::array<std::atomic<float>, numLayers> layerLevels {};
    WaveRing inputScope;
    WaveRing outputScope;

    /** Held MIDI notes, oldest first; audio thread only. */
    std::array<int32_t, 16> heldNotes {};
    int32_t heldNoteCount = 0;
    int32_t activeNote = -1;
    int32_t noteReleaseCountdown = 0;
    float pitchBend = 0.0f;

    SoundEngine engine;

    std::array<juce::ValueTree, 2> abSlots;
    int32_t activeAbSlot = 0;
    int32_t currentProgram = 0;
    juce::Random random;
    /** Built after the parameters, which it listens to. */
    UserEditHistory editHistory;

    std::array<std::atomic<float>*, numLayers * numLayerParameters> layerParamValues {};
    std::array<std::atomic<float>*, numGlobalParameters> globalParamValues {};
    std::array<std::atomic<const UserSample*>, numLayers> userSamples {};
    /** Raised by every install into the layer's slot, before the slot changes. */
    std::array<std::atomic<juce::uint32>, numLayers> userSampleGenerations {};
    std::vector<std::unique_ptr<UserSample>> ownedUserSamples;
    std::atomic<int32_t> audioBusyCount { 0 };
    juce::CriticalSection userSampleLock;

    /** Raised from any thread when "limitOn" changes; the message thread's timer then updates the latency. */
    std::atomic<bool> latencyUpdatePending { false };
    BypassDelay bypassDelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelunderProcessor)
};
