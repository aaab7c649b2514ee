/*
 * Implements the render command. It parses the shared session options plus the output, MIDI and
 * state-out paths, then reads the input audio and an optional MIDI file. It opens and prepares the
 * plug-in and processes the whole input offline in blocks. Afterwards it releases the plug-in,
 * optionally saves its state, writes a float WAV and prints peaks, latency and timing. Any
 * HostError becomes a message on stderr and the failure exit code.
 */
#include "PluginSession.h"
#include "WavWriter.h"

#include <iostream>

namespace
{
struct RenderOptions
{
    session::Options session;
    juce::String outputPath, midiPath, stateOutPath;
};

RenderOptions parseOptions (const juce::StringArray& args)
{
    if (args.isEmpty())
        throw HostError { "render: missing PLUGIN" };

    RenderOptions options;
    options.session.plugin = args[0];

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (i + 1 >= args.size())
            throw HostError { "render: " + option + " needs a value" };

        const auto value = args[++i];
        if (session::takeOption (options.session, option, value))
            continue;

        if (option == "--out")
            options.outputPath = value;
        else if (option == "--midi")
            options.midiPath = value;
        else if (option == "--state-out")
            options.stateOutPath = value;
        else
            throw HostError { "render: unknown option " + option };
    }

    // Both paths are checked only after every option is read, so they may appear in any order.
    if (options.session.inputPath.isEmpty() || options.outputPath.isEmpty())
        throw HostError { "render: --in and --out are required" };

    session::checkOptions (options.session, "render");
    return options;
}

juce::MidiMessageSequence readMidi (const juce::String& path, double sampleRate)
{
    juce::MidiMessageSequence events;
    if (path.isEmpty())
        return events;

    juce::FileInputStream stream (session::resolve (path));
    juce::MidiFile file;
    if (! stream.openedOk() || ! file.readFrom (stream))
        throw HostError { "cannot read MIDI file: " + path };

    // Seconds are turned into sample positions below, which is the unit processInBlocks compares
    // against block starts.
    file.convertTimestampTicksToSeconds();
    for (int track = 0; track < file.getNumTracks(); ++track)
        events.addSequence (*file.getTrack (track), 0.0);

    for (auto* holder : events)
        holder->message.setTimeStamp (std::round (holder->message.getTimeStamp() * sampleRate));

    // The merged tracks are sorted, because processInBlocks walks the events with a single forward
    // index.
    events.sort();
    return events;
}

void writeOutput (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::String& path)
{
    if (! writeFloatWav (session::resolve (path), audio, sampleRate))
        throw HostError { "cannot write output file: " + path };
}

float peakDecibels (const juce::AudioBuffer<float>& audio)
{
    return juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples()), -200.0f);
}

void printSummary (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, double sampleRate,
                   int latency, double seconds)
{
    std::cout << "input peak " << juce::String (peakDecibels (input), 1) << " dBFS, output peak "
              << juce::String (peakDecibels (output), 1) << " dBFS, latency " << latency << " samples, "
              << juce::String (input.getNumSamples() / sampleRate, 2) << " s of audio rendered in "
              << juce::String (seconds, 2) << " s" << std::endl;
}

int render (const RenderOptions& options)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();

    double fileRate = 0.0;
    const auto input = session::readInput (options.session.inputPath, fileRate);
    // A positive --rate overrides the file's rate; otherwise the audio is processed and written at
    // the file's own rate.
    const auto sampleRate = options.session.sampleRate > 0.0 ? options.session.sampleRate : fileRate;
    const auto midi = readMidi (options.midiPath, sampleRate);

    // Files with more than two channels run through a stereo layout, and their extra channels are
    // never read.
    auto plugin = session::openPlugin (options.session, sampleRate, juce::jmin (2, input.getNumChannels()));
    session::prepareToPlay (*plugin, sampleRate, options.session.blockSize);

    juce::AudioBuffer<float> output;
    session::processInBlocks (*plugin, input, midi, options.session.blockSize, output);

    // The latency is read before the plug-in's resources are released.
    const auto latency = plugin->getLatencySamples();
    plugin->releaseResources();
    if (options.stateOutPath.isNotEmpty())
        session::writeState (*plugin, options.stateOutPath);
    // The output is written at the same rate the plug-in processed with.
    writeOutput (output, sampleRate, options.outputPath);

    printSummary (input, output, sampleRate, latency, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    return 0;
}
} // namespace

int runRenderCommand (const juce::StringArray& args)
{
    try
    {
        return render (parseOptions (args));
    }
    catch (const HostError& failure)
    {
        std::cerr << failure.message << std::endl;
        return hostFailureExitCode;
    }
}
