/*
 * Shared machinery for the commands that run audio through a hosted VST3: paths, input audio,
 * parameter lookup and value conversion, component state files and the block loop. openPlugin
 * fixes the setup order: bus layout, state file, state-tree properties, program, one silent
 * exchange block, then the explicit settings. State goes through JUCE's own XML wrapper.
 * getStateWrapper pulls the base64 component state out of it, and setComponentState puts a new one
 * in and hands the whole wrapper back to the plug-in. Every failure is thrown as a HostError for
 * the calling command to report.
 */
#include "PluginSession.h"

namespace session
{
juce::AudioProcessorParameter& findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    // Each hosted identifier is compared both with `id` as given and with this converted form.
    const auto vst3Id = juce::String (vst3ParameterId (id));

    // Identifiers must match exactly and win over the name match below, which ignores case.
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

namespace
{
/** Converts a value in the parameter's own units (a number or, for a choice, its text) to 0..1. */
float normalisedValueFor (juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto steps = parameter.getNumSteps();
    const auto isNumber = text.trim().containsOnly ("+-0123456789.eE") && text.trim().isNotEmpty();

    // For a discrete parameter with 2 to 4095 steps, each step's display text is tried first. With
    // 3 steps the candidates are 0, 0.5 and 1, and a choice label matching one of them, ignoring
    // case, is returned before any number parsing.
    if (parameter.isDiscrete() && steps > 1 && steps < 4096)
    {
        for (int k = 0; k < steps; ++k)
        {
            const auto value = (float) k / (float) (steps - 1);
            if (parameter.getText (value, 1024).equalsIgnoreCase (text.trim()))
                return value;
        }
    }

    // Text that matched no step and is not a plain number has no other route to a value.
    if (! isNumber)
        throw HostError { "not a value of " + parameter.getName (256) + ": " + text };

    const auto number = text.trim().getDoubleValue();
    // The plug-in's own parser converts the text, and the result is clamped so that
    // setValueNotifyingHost always gets a value on the 0..1 scale.
    const auto parsed = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (text.trim()));

    // A choice parses only its texts; a number given for it is the choice's index.
    const auto parsedShowsTheNumber = std::abs (parameter.getText (parsed, 1024).getDoubleValue() - number) < 1.0e-3 * (1.0 + std::abs (number));
    // For a three-way choice given "2", the parser finds no matching choice text, so the text of
    // `parsed` does not read 2, and the index rule gives 2 / 2 = 1.0. For a continuous gain given
    // "-6", the text of `parsed` reads -6 within 0.001 × 7, so `parsed` is kept.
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
        // A setting without "=" or with an empty identifier is rejected. An empty value must match
        // a step's text, or it fails as not a number.
        if (id.isEmpty() || ! setting.contains ("="))
            throw HostError { "--set takes ID=VALUE, not " + setting };

        auto& parameter = findParameter (plugin, id);
        // Settings are applied in command-line order, so a later --set for the same parameter
        // wins.
        parameter.setValueNotifyingHost (normalisedValueFor (parameter, value));
    }
}

// State files hold the plug-in's own state, as a DAW stores it for the VST3 component. JUCE's
// hosting side wraps that in XML of its own; the functions below take it out and put it back.
constexpr auto componentStateTag = "IComponent";

void setComponentState (juce::AudioPluginInstance& plugin, juce::XmlElement& wrapper, const juce::MemoryBlock& state)
{
    // An existing component child is reused with its text replaced, so the wrapper's other
    // children stay as the plug-in gave them.
    auto* component = wrapper.getChildByName (componentStateTag);
    if (component == nullptr)
        component = wrapper.createNewChildElement (componentStateTag);

    component->deleteAllTextElements();
    component->addTextElement (state.toBase64Encoding());

    juce::MemoryBlock wrapped;
    // The wrapper goes back in JUCE binary XML, the same form getStateWrapper reads it in.
    juce::AudioProcessor::copyXmlToBinary (wrapper, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

std::unique_ptr<juce::XmlElement> getStateWrapper (juce::AudioPluginInstance& plugin, juce::MemoryBlock& state)
{
    juce::MemoryBlock wrapped;
    plugin.getStateInformation (wrapped);

    auto wrapper = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize());
    const auto* component = wrapper != nullptr ? wrapper->getChildByName (componentStateTag) : nullptr;

    // A missing wrapper, a missing component child and text that is not base64 all end here. On
    // success, `state` holds the decoded bytes.
    if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
        throw HostError { "the plug-in gave no state" };

    return wrapper;
}

} // namespace

void readState (juce::AudioPluginInstance& plugin, const juce::String& path)
{
    juce::MemoryBlock state;
    // An unreadable file is an error; it is never passed on as an empty state.
    if (! resolve (path).loadFileAsData (state))
        throw HostError { "cannot read state file: " + path };

    // The wrapper is built fresh, so the plug-in receives a wrapper holding only the component
    // state from the file.
    juce::XmlElement wrapper ("VST3PluginState");
    setComponentState (plugin, wrapper, state);
}

namespace
{
/** The component state starts with the plug-in's state tree as JUCE binary XML (magic, length,
    text, terminator); the VST3 wrapper appends data of its own, which is kept as it is. */
void setStateProperties (juce::AudioPluginInstance& plugin, const juce::NamedValueSet& properties)
{
    juce::MemoryBlock state;
    // The plug-in's current state is read first, so the properties edit what it holds now,
    // including a state just loaded from a file.
    const auto wrapper = getStateWrapper (plugin, state);

    auto tree = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (tree == nullptr)
        throw HostError { "the plug-in's state is not a state tree this host can change" };

    for (const auto& property : properties)
        tree->setAttribute (property.name, property.value.toString());

    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*tree, changed);

    // Bytes 4..7 hold the text length, little-endian. With the 4-byte magic, the length field and
    // the terminator, the tree takes 9 + length bytes, for example 109 bytes for a length of 100.
    // Whatever follows is the wrapper's own data and is appended unchanged after the rewritten
    // tree.
    const auto treeBlockSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (state.getData(), 4));
    if (treeBlockSize < state.getSize())
        changed.append (juce::addBytesToPointer (state.getData(), treeBlockSize), state.getSize() - treeBlockSize);

    setComponentState (plugin, *wrapper, changed);
}

} // namespace

void prepareToPlay (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    // Messages posted while preparing are delivered here, before the caller starts processing.
    pumpMessages();
}

void exchangePendingChanges (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    // processBlock uses one buffer for input and output, so it gets the larger of the two channel
    // counts.
    juce::AudioBuffer<float> silence (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    silence.clear();
    juce::MidiBuffer noEvents;
    plugin.processBlock (silence, noEvents);
    pumpMessages();
    // Resources are released afterwards, so a caller that processes later prepares the plug-in
    // again, as render and snap do through prepareToPlay.
    plugin.releaseResources();
}

namespace
{
void configureBuses (juce::AudioPluginInstance& plugin, int inputChannels)
{
    // Any count other than 1 gets stereo, and the same set is used for the one input bus and the
    // one output bus.
    const auto set = inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! plugin.setBusesLayout (layout))
        throw HostError { "the plug-in refuses a " + set.getDescription() + " layout" };
}
} // namespace

bool takeOption (Options& options, const juce::String& option, const juce::String& value)
{
    // Values are converted unchecked: an unparsable --rate or --block becomes 0, which
    // checkOptions then judges.
    if (option == "--in")              options.inputPath = value;
    else if (option == "--rate")       options.sampleRate = value.getDoubleValue();
    else if (option == "--block")      options.blockSize = value.getIntValue();
    else if (option == "--program")    options.program = value.getIntValue();
    else if (option == "--set")        options.settings.add (value);
    else if (option == "--state-in")   options.stateInPath = value;
    else return false;

    return true;
}

void checkOptions (const Options& options, const juce::String& command)
{
    // A --rate of 0, which is also what an unparsable value gives, passes here; render and snap
    // then use the input file's rate.
    if (options.blockSize < 1 || options.blockSize > 65536)
        throw HostError { command + ": --block must be between 1 and 65536" };
    if (options.sampleRate < 0.0)
        throw HostError { command + ": --rate must be a positive number" };
}

juce::File resolve (const juce::String& path)
{
    // Relative paths are taken from the working folder, and an absolute path is kept as it is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::AudioBuffer<float> readInput (const juce::String& path, double& fileRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (resolve (path)));
    if (reader == nullptr)
        throw HostError { "cannot read input audio file: " + path };
    // Capping the length at half of int's range keeps the sample count within the int that
    // AudioBuffer takes.
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2 || reader->numChannels < 1)
        throw HostError { "input audio file is too long or has no channels: " + path };

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    fileRate = reader->sampleRate;
    return audio;
}

std::unique_ptr<juce::AudioPluginInstance> openPlugin (const Options& options, double sampleRate, int inputChannels)
{
    juce::String error;
    auto plugin = loadVst3Plugin (options.plugin, sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        throw HostError { error };

    // The layout is set before the state so the state is restored into the final layout. The
    // properties follow the state file because setStateProperties edits whatever state the plug-in
    // holds.
    configureBuses (*plugin, inputChannels);
    if (options.stateInPath.isNotEmpty())
        readState (*plugin, options.stateInPath);
    if (! options.stateProperties.isEmpty())
        setStateProperties (*plugin, options.stateProperties);
    // The default of -1, or any negative program, leaves the program unchanged.
    if (options.program >= 0)
        plugin->setCurrentProgram (options.program);

    // A VST3 plug-in reports the values that a state or a program set back to the host through its
    // processing and the message loop; let those reports arrive before the explicit settings, or
    // they would overwrite them.
    exchangePendingChanges (*plugin, sampleRate, options.blockSize);
    applySettings (*plugin, options.settings);
    return plugin;
}

void writeState (juce::AudioPluginInstance& plugin, const juce::String& path)
{
    juce::MemoryBlock state;
    // Only the decoded component state is written and the returned wrapper is dropped, so the file
    // has the form readState takes.
    getStateWrapper (plugin, state);

    if (! resolve (path).replaceWithData (state.getData(), state.getSize()))
        throw HostError { "cannot write state file: " + path };
}

void processInBlocks (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                      const juce::MidiMessageSequence& midi, int blockSize, juce::AudioBuffer<float>& output,
                      const std::function<void (int samplesDone)>& afterBlock)
{
    const auto channels = plugin.getTotalNumOutputChannels();
    const auto length = input.getNumSamples();
    output.setSize (channels, length);
    // The block buffer is allocated once at full size, and setSize with avoidReallocating keeps
    // its memory for a shorter last block. For example, 1000 samples in blocks of 512 give blocks
    // of 512 and 488.
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midiBlock;
    int nextEvent = 0;

    for (int start = 0; start < length; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, length - start);
        block.setSize (channels, n, false, false, true);
        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, input, juce::jmin (c, input.getNumChannels() - 1), start, n);

        midiBlock.clear();
        // nextEvent carries across blocks, so each event is examined once; this relies on events
        // sorted by timestamp in samples.
        for (; nextEvent < midi.getNumEvents(); ++nextEvent)
        {
            const auto& message = midi.getEventPointer (nextEvent)->message;
            const auto position = (int) message.getTimeStamp();
            if (position >= start + n)
                break;
            if (! message.isMetaEvent())
                midiBlock.addEvent (message, juce::jmax (0, position - start));
        }

        plugin.processBlock (block, midiBlock);
        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, start, block, c, 0, n);

        // The callback gets the running total, for example 1024 after the second block of 512.
        if (afterBlock)
            afterBlock (start + n);
    }
}
} // namespace session
