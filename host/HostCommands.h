#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** Exit code of every failure the host reports: one line on stderr, never a crash. */
constexpr int hostFailureExitCode = 2;

/** A failure to report to the user as one line. */
struct HostError
{
    juce::String message;
};

/** Loads the VST3 bundle at `path`; on failure returns null and fills `error`. */
std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::String& path, double sampleRate,
                                                           int blockSize, juce::String& error);

/** The VST3 parameter id under which a JUCE plug-in publishes the parameter identifier `id`
    (the identifier's hash with the top bit cleared); VST3 carries no textual identifiers. */
inline juce::uint32 vst3ParameterId (const juce::String& id)
{
    return (juce::uint32) id.hashCode() & 0x7fffffffu;
}

/** Runs the message loop briefly, so that changes the plug-in posts (e.g. its latency) reach the host. */
void pumpMessages (int milliseconds = 200);

/** A path from the command line, relative to the working folder. */
juce::File resolvePath (const juce::String& path);

/** The parameter with the plug-in's identifier `id`, or the wrapper's parameter of that name; throws HostError. */
juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

/** Hands the plug-in a component state stored in a file, as a DAW does when it opens a project; throws HostError. */
void readState (juce::AudioPluginInstance& plugin, const juce::String& path);

/** Stores the plug-in's component state in a file, as a DAW does when it saves a project; throws HostError. */
void writeState (juce::AudioPluginInstance& plugin, const juce::String& path);

/** Prepares the plug-in, processes one silent block and runs the message loop, so that values set on
    either side (by the host, or by the plug-in from a state or program) reach the other.
*/
void exchangePendingChanges (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

/** `info PLUGIN [--rate R]`: prints the plug-in's description as JSON. */
int runInfoCommand (const juce::StringArray& args);

/** `render PLUGIN --in IN.wav --out OUT.wav [options]`: processes a file through the plug-in. */
int runRenderCommand (const juce::StringArray& args);

/** `params PLUGIN [--set-normalised ID=X ...] [--state-in F]`: prints every parameter's
    normalised value after those changes, made in that order. */
int runParamsCommand (const juce::StringArray& args);

/** `demo OUT.wav`: writes the bundled demo loop. */
int runDemoCommand (const juce::StringArray& args);
