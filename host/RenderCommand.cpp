#include "HostCommands.h"
#include "WavWriter.h"

#include <iostream>

namespace
{
struct RenderOptions
{
    juce::String plugin, inputPath, outputPath, midiPath, stateInPath, stateOutPath;
    double sampleRate = 0.0;
    int blockSize = 512;
    int program = -1;
    juce::StringArray settings;
};

juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

RenderOptions parseOptions (const juce::StringArray& args)
{
    if (args.isEmpty())
        throw HostError { "render: missing PLUGIN" };

    RenderOptions options;
    options.plugin = args[0];

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (i + 1 >= args.size())
            throw HostError { "render: " + option + " needs a value" };

        const auto value = args[++i];
        if (option == "--in")
            options.inputPath = value;
        else if (option == "--out")
            options.outputPath = value;
        else if (option == "--rate")
            options.sampleRate = value.getDoubleValue();
        else if (option == "--block")
            options.blockSize = value.getIntValue();
        else if (option == "--program")
            options.program = value.getIntValue();
        else if (option == "--set")
            options.settings.add (value);
        else if (option == "--midi")
            options.midiPath = value;
        else if (option == "--state-in")
            options.stateInPath = value;
        else if (option == "--state-out")
            options.stateOutPath = value;
        else
            throw HostError { "render: unknown option " + option };
    }

    if (options.inputPath.isEmpty() || options.outputPath.isEmpty())
        throw HostError { "render: --in and --out are required" };
    if (options.blockSize < 1 || options.blockSize > 65536)
        throw HostError { "render: --block must be between 1 and 65536" };
    if (options.sampleRate < 0.0)
        throw HostError { "render: --rate must be a positive number" };

    return options;
}

juce::AudioBuffer<float> readInput (const juce::String& path, double& fileRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (resolve (path)));
    if (reader == nullptr)
        throw HostError { "cannot read input audio file: " + path };
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2 || reader->numChannels < 1)
        throw HostError { "input audio file is too long or has no channels: " + path };

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    fileRate = reader->sampleRate;
    return audio;
}

juce::MidiMessageSequence readMidi (const juce::String& path, double sampleRate)
{
    juce::MidiMessageSequence events;
    if (path.isEmpty())
        return events;

    juce::FileInputStream stream (resolve (path));
    juce::MidiFile file;
    if (! stream.openedOk() || ! file.readFrom (stream))
        throw HostError { "cannot read MIDI file: " + path };

    file.convertTimestampTicksToSeconds();
    for (int track = 0; track < file.getNumTracks(); ++track)
        events.addSequence (*file.getTrack (track), 0.0);

    for (auto* holder : events)
        holder->message.setTimeStamp (std::round (holder->message.getTimeStamp() * sampleRate));

    events.sort();
    return events;
}

juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto vst3Id = juce::String (vst3ParameterId (id));

    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == id || hosted->getParameterID() == vst3Id)
                return *parameter;

    // The wrapper's own parameters ("Bypass", "Program") have no identifier of the plug-in's.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (256).equalsIgnoreCase (id))
            return *parameter;

    throw HostError { "unknown parameter: " + id };
}

/** Converts a value in the parameter's own units (a number or, for a choice, its text) to 0..1. */
float normalisedValueFor (juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto steps = parameter.getNumSteps();
    const auto isNumber = text.trim().containsOnly ("+-0123456789.eE") && text.trim().isNotEmpty();

    if (parameter.isDiscrete() && steps > 1 && steps < 4096)
    {
        for (int k = 0; k < steps; ++k)
        {
            const auto value = (float) k / (float) (steps - 1);
            if (parameter.getText (value, 1024).equalsIgnoreCase (text.trim()))
                return value;
        }
    }

    if (! isNumber)
        throw HostError { "not a value of " + parameter.getName (256) + ": " + text };

    const auto number = text.trim().getDoubleValue();
    const auto parsed = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (text.trim()));

    // A choice parses only its texts; a number given for it is the choice's index.
    const auto parsedShowsTheNumber = std::abs (parameter.getText (parsed, 1024).getDoubleValue() - number) < 1.0e-3 * (1.0 + std::abs (number));
    if (! parsedShowsTheNumber && parameter.isDiscrete() && steps > 1 && number >= 0.0 && number <= steps - 1
        && number == std::floor (number))
        return (float) (number / (steps - 1));

    return parsed;
}

void applySettings (juce::AudioPluginInstance& plugin, const juce::StringArray& settings)
{
    for (const auto& setting : settings)
    {
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
        const auto value = setting.fromFirstOccurrenceOf ("=", false, false);
        if (id.isEmpty() || ! setting.contains ("="))
            throw HostError { "--set takes ID=VALUE, not " + setting };

        auto& parameter = findParameter (plugin, id);
        parameter.setValueNotifyingHost (normalisedValueFor (parameter, value));
    }
}

// State files hold the plug-in's own state, as a DAW stores it for the VST3 component. JUCE's
// hosting side wraps that in XML of its own; the two functions below take it out and put it back.
constexpr auto componentStateTag = "IComponent";

void readState (juce::AudioPluginInstance& plugin, const juce::String& path)
{
    juce::MemoryBlock state;
    if (! resolve (path).loadFileAsData (state))
        throw HostError { "cannot read state file: " + path };

    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement (componentStateTag)->addTextElement (state.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (wrapper, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

void writeState (juce::AudioPluginInstance& plugin, const juce::String& path)
{
    juce::MemoryBlock wrapped, state;
    plugin.getStateInformation (wrapped);

    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize());
    const auto* component = wrapper != nullptr ? wrapper->getChildByName (componentStateTag) : nullptr;

    if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
        throw HostError { "the plug-in gave no state to write" };

    if (! resolve (path).replaceWithData (state.getData(), state.getSize()))
        throw HostError { "cannot write state file: " + path };
}

void writeOutput (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::String& path)
{
    if (! writeFloatWav (resolve (path), audio, sampleRate))
        throw HostError { "cannot write output file: " + path };
}

void exchangePendingChanges (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> silence (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    silence.clear();
    juce::MidiBuffer noEvents;
    plugin.processBlock (silence, noEvents);
    pumpMessages();
    plugin.releaseResources();
}

void configureBuses (juce::AudioPluginInstance& plugin, int inputChannels)
{
    const auto set = inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! plugin.setBusesLayout (layout))
        throw HostError { "the plug-in refuses a " + set.getDescription() + " layout" };
}

float peakDecibels (const juce::AudioBuffer<float>& audio)
{
    return juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples()), -200.0f);
}

int render (const RenderOptions& options)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();

    double fileRate = 0.0;
    auto input = readInput (options.inputPath, fileRate);
    const auto sampleRate = options.sampleRate > 0.0 ? options.sampleRate : fileRate;
    const auto midi = readMidi (options.midiPath, sampleRate);

    juce::String error;
    auto plugin = loadVst3Plugin (options.plugin, sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        throw HostError { error };

    configureBuses (*plugin, juce::jmin (2, input.getNumChannels()));
    if (options.stateInPath.isNotEmpty())
        readState (*plugin, options.stateInPath);
    if (options.program >= 0)
        plugin->setCurrentProgram (options.program);

    // A VST3 plug-in reports the values that a state or a program set back to the host through its
    // processing and the message loop; let those reports arrive before the explicit settings, or
    // they would overwrite them.
    exchangePendingChanges (*plugin, sampleRate, options.blockSize);
    applySettings (*plugin, options.settings);

    plugin->setRateAndBufferSizeDetails (sampleRate, options.blockSize);
    plugin->prepareToPlay (sampleRate, options.blockSize);
    pumpMessages();

    const auto channels = plugin->getTotalNumOutputChannels();
    const auto length = input.getNumSamples();
    juce::AudioBuffer<float> output (channels, length);
    juce::AudioBuffer<float> block (channels, options.blockSize);
    juce::MidiBuffer midiBlock;
    int nextEvent = 0;

    for (int start = 0; start < length; start += options.blockSize)
    {
        const auto n = juce::jmin (options.blockSize, length - start);
        block.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, input, juce::jmin (c, input.getNumChannels() - 1), start, n);

        midiBlock.clear();
        for (; nextEvent < midi.getNumEvents(); ++nextEvent)
        {
            const auto& message = midi.getEventPointer (nextEvent)->message;
            const auto position = (int) message.getTimeStamp();
            if (position >= start + n)
                break;
            if (! message.isMetaEvent())
                midiBlock.addEvent (message, juce::jmax (0, position - start));
        }

        plugin->processBlock (block, midiBlock);
        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, start, block, c, 0, n);
    }

    const auto latency = plugin->getLatencySamples();
    plugin->releaseResources();
    if (options.stateOutPath.isNotEmpty())
        writeState (*plugin, options.stateOutPath);
    writeOutput (output, sampleRate, options.outputPath);

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    std::cout << "input peak " << juce::String (peakDecibels (input), 1) << " dBFS, output peak "
              << juce::String (peakDecibels (output), 1) << " dBFS, latency " << latency << " samples, "
              << juce::String (length / sampleRate, 2) << " s of audio rendered in "
              << juce::String (seconds, 2) << " s" << std::endl;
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
