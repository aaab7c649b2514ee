#pragma once

#include "Vst3ParameterId.h"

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

/** Runs the message loop briefly, so that changes the plug-in posts (e.g. its latency) reach the host. */
void pumpMessages (int milliseconds = 200);

/** `info PLUGIN [--rate R]`: prints the plug-in's description as JSON. */
int runInfoCommand (const juce::StringArray& args);

/** `render PLUGIN --in IN.wav --out OUT.wav [options]`: processes a file through the plug-in. */
int runRenderCommand (const juce::StringArray& args);

/** `params PLUGIN [--set-normalised ID=X ...] [--state-in F]`: prints every parameter's
    normalised value after those changes, made in that order. */
int runParamsCommand (const juce::StringArray& args);

class XDisplayConnection;

/** `snap PLUGIN OUT.png [options]`: opens the plug-in's window on the X display and writes its
    pixels as PNG; `display` is the host's own connection, opened before JUCE's (null without one). */
int runSnapCommand (const juce::StringArray& args, XDisplayConnection* display);

/** `demo OUT.wav`: writes the bundled demo loop. */
int runDemoCommand (const juce::StringArray& args);
