#pragma once

#include "UserEditHistory.h"
#include "WaveRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>

/** The values the audio thread publishes for the window, read at one moment. */
struct PublishedReadings
{
    float inputLevel = 0.0f;
    float outputLevel = 0.0f;
    float pitchHz = 220.0f;
    float compGainReductionDb = 0.0f;
    float limiterGainReductionDb = 0.0f;
    float pitchConfidence = 0.0f;
    float tuningOffsetCents = 0.0f;
    int recognisedNote = -1;
    int midiNote = -1;
    std::array<float, 3> layerLevels {};
};

/** What the plug-in window may reach of its processor, and nothing more.

    Everything here runs on the message thread. The readings and scope rings are the audio
    thread's published values; reading them never waits on it.
*/
class EditorFace
{
public:
    virtual ~EditorFace() = default;

    //==============================================================================
    /** The processor the window belongs to, for the editor's base class only. */
    virtual juce::AudioProcessor& getAudioProcessor() = 0;
    /** The parameter tree; its `state` also carries the window's own properties. */
    virtual juce::AudioProcessorValueTreeState& getParameterTree() = 0;
    /** The undo history of the user's edits: the window opens its commands and gestures here. */
    virtual UserEditHistory& getEditHistory() = 0;

    //==============================================================================
    virtual PublishedReadings readPublishedValues() const = 0;
    virtual const WaveRing& getInputScope() const = 0;
    virtual const WaveRing& getOutputScope() const = 0;

    //==============================================================================
    /** Converts a state from before independent layer processing, once. */
    virtual void convertToLayerMode() = 0;
    /** Varies (subtle) or randomises a layer's sound and shaping. */
    virtual void randomiseLayer (bool subtle, int layer) = 0;

    //==============================================================================
    /** 0 (A) or 1 (B): the slot being edited. */
    virtual int getActiveAbSlot() const = 0;
    /** Makes slot 0 (A) or 1 (B) the edited one. */
    virtual void selectAbSlot (int slot) = 0;
    /** Stores the current state into the slot that is not being edited. */
    virtual void copyToOtherAbSlot() = 0;

    //==============================================================================
    /** Applies factory preset `index` (0..75); any other index does nothing. */
    virtual void loadFactoryPreset (int index) = 0;
    virtual bool savePresetFile (const juce::File& file) = 0;
    virtual bool loadPresetFile (const juce::File& file) = 0;
    virtual juce::File presetsFolder() const = 0;

    //==============================================================================
    /** Writes the per-user defaults; false when the settings file could not be written. */
    virtual bool saveUserDefaults() = 0;
    /** The per-user settings file (which also holds the tooltip choice). */
    virtual juce::File settingsFile() const = 0;

    //==============================================================================
    /** Imports an audio file as layer `layer`'s one-shot; returns an empty text or the reason it failed. */
    virtual juce::String importUserOneShot (int layer, const juce::File& file) = 0;
    virtual bool hasUserSample (int layer) const = 0;
    /** Changes whenever layer `layer`'s one-shot is replaced or removed (a new one-shot may reuse
        a freed one's address, so the address cannot tell).
    */
    virtual juce::uint32 getUserSampleGeneration (int layer) const = 0;
    virtual juce::String getUserSampleName (int layer) const = 0;
    /** Fills `points` values outlining layer `layer`'s one-shot (zeros when it has none). */
    virtual void userSampleThumbnail (int layer, float* out, int points) const = 0;
    /** Frees replaced one-shots that no layer plays any more, when the audio thread allows. */
    virtual void collectRetiredUserSamples() = 0;
};
