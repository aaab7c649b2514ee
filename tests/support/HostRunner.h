/*
 * Helpers for tests that run the velunder-host executable (VELUNDER_HOST_PATH) against the VST3 at
 * VELUNDER_VST3_PATH. They pass it command-line arguments, capture its combined output and exit
 * code, write input WAV files, read back output WAV files and turn parameter identifiers into VST3
 * ids.
 */
#pragma once

#include "UniqueTempFolder.h"
#include "Vst3ParameterId.h"
#include "WavWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

/** Runs the built velunder-host and reads what it writes, for tests that drive the VST3 as a host would. */
namespace hostrunner
{
struct Result
{
    // Stays -1 when the process cannot be started.
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

inline juce::String pluginPath() { return VELUNDER_VST3_PATH; }

inline Result runHost (const juce::StringArray& arguments)
{
    juce::StringArray command { VELUNDER_HOST_PATH };
    command.addArray (arguments);

    juce::ChildProcess process;
    Result result;
    if (! process.start (command))
        return result;

    // All output is read first, then the wait allows up to 120000 ms (two minutes) for the process
    // to exit.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    result.exitCode = (int) process.getExitCode();
    return result;
}

/** A fresh temporary folder, removed when the object goes. */
struct TemporaryFolder
{
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::String path (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    // The folder is created when the object is built and deleted recursively, with its contents,
    // by the destructor.
    juce::File folder = makeUniqueTempFolder ("velunder-test");
};

inline void writeWav (const juce::String& path, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    writeFloatWav (juce::File (path), audio, sampleRate);
}

inline juce::AudioBuffer<float> readWav (const juce::String& path, double* sampleRate = nullptr)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));
    // A missing or unreadable file gives an empty buffer and leaves *sampleRate unchanged.
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Reads the whole file from sample 0 into a buffer sized from the reader's channel count and
    // length.
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    return audio;
}

inline juce::String vst3Id (const juce::String& identifier)
{
    return juce::String (vst3ParameterId (identifier));
}
} // namespace hostrunner
