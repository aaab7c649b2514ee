#pragma once

#include "HostCommands.h"

#include <functional>

/** What the commands that play audio through the plug-in share: their common options, reading
    the input, opening the plug-in with its state, program and settings, and the block loop. */
namespace session
{
/** The options `render` and `snap` share. */
struct Options
{
    juce::String plugin, inputPath, stateInPath;
    double sampleRate = 0.0;
    int blockSize = 512;
    int program = -1;
    juce::StringArray settings;
    /** Properties to set on the root of the plug-in's state tree before the program and settings. */
    juce::NamedValueSet stateProperties;
};

/** Takes `option` and its value into `options`; false when it is not one of the shared options. */
bool takeOption (Options& options, const juce::String& option, const juce::String& value);

/** Throws a HostError naming `command` when a shared option is out of range. */
void checkOptions (const Options& options, const juce::String& command);

/** A path given on the command line, relative to the working folder. */
juce::File resolve (const juce::String& path);

juce::AudioBuffer<float> readInput (const juce::String& path, double& fileRate);

/** Loads the plug-in with `inputChannels` (1 or 2) in and out, restores the state file, sets the
    state properties, selects the program and applies the settings, as `options` ask. */
std::unique_ptr<juce::AudioPluginInstance> openPlugin (const Options& options, double sampleRate, int inputChannels);

/** The parameter with the plug-in's identifier `id`, or the wrapper's parameter of that name; throws HostError. */
juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

/** Hands the plug-in a component state stored in a file, as a DAW does when it opens a project. */
void readState (juce::AudioPluginInstance& plugin, const juce::String& path);

/** Prepares the plug-in for the rate and block size as a host does, then runs the message loop so
    that what the plug-in posts while preparing reaches the host. */
void prepareToPlay (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

/** Prepares the plug-in, processes one silent block and runs the message loop, so that values set on
    either side (by the host, or by the plug-in from a state or program) reach the other. */
void exchangePendingChanges (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

/** Writes the plug-in's component state, as a DAW stores it, to a file. */
void writeState (juce::AudioPluginInstance& plugin, const juce::String& path);

/** Processes `input` through the prepared plug-in in blocks of `blockSize` into `output` (sized to
    the plug-in's outputs and the input's length), with the MIDI events at their sample positions;
    `afterBlock` runs after each block with the number of samples processed so far. */
void processInBlocks (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                      const juce::MidiMessageSequence& midi, int blockSize, juce::AudioBuffer<float>& output,
                      const std::function<void (int samplesDone)>& afterBlock = {});
} // namespace session
