/*
 * Writes the demo loop as a 24-bit stereo WAV, at a path resolved against the working directory.
 */
#include "DemoLoop.h"
#include "HostCommands.h"

#include <iostream>

int runDemoCommand (const juce::StringArray& args)
{
    if (args.size() != 1)
    {
        std::cerr << "demo: give the output file\n";
        return hostFailureExitCode;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    // Deleted first, because a JUCE output stream on an existing file appends at its end.
    file.deleteFile();
    auto stream = file.createOutputStream();
    juce::WavAudioFormat wav;
    const auto audio = makeDemoLoop();
    std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr
        ? wav.createWriterFor (stream.get(), demoLoopSampleRate, 2, 24, {}, 0) : nullptr);

    if (writer == nullptr)
    {
        std::cerr << "demo: cannot write " << args[0] << "\n";
        return hostFailureExitCode;
    }

    // The writer now owns the stream; had creation failed, the unique_ptr would still free it.
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return 0;
}
