/*
 * Implements the info command. It parses the options and loads the plug-in at the chosen rate. It
 * then gathers its description, supported bus layouts, parameters and programs into a JSON object.
 * Before printing that object to stdout, it prepares the plug-in briefly to read its latency and
 * tail. Each failure prints one line on stderr and returns hostFailureExitCode.
 */
#include "HostCommands.h"

#include <iostream>

namespace
{
using juce::AudioChannelSet;

juce::var describeParameter (juce::AudioProcessorParameter& parameter)
{
    // The raw DynamicObject is handed to a var, which holds it by reference count, so nothing
    // deletes it by hand.
    auto* object = new juce::DynamicObject();
    const auto defaultValue = parameter.getDefaultValue();

    object->setProperty ("index", parameter.getParameterIndex());
    // Only hosted parameters expose an ID, so any other parameter is listed without an id field.
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter))
        object->setProperty ("id", hosted->getParameterID());
    object->setProperty ("name", parameter.getName (1024));
    object->setProperty ("default", defaultValue);
    object->setProperty ("defaultText", parameter.getText (defaultValue, 1024));
    object->setProperty ("automatable", parameter.isAutomatable());
    return object;
}

juce::var describeSupportedLayouts (juce::AudioPluginInstance& plugin)
{
    // Each candidate is one input bus and one output bus. checkBusesLayoutSupported is only a
    // query and does not set the plug-in's layout.
    struct Candidate { const char* name; AudioChannelSet in, out; };
    const Candidate candidates[] = {
        { "mono/mono",     AudioChannelSet::mono(),        AudioChannelSet::mono() },
        { "stereo/stereo", AudioChannelSet::stereo(),      AudioChannelSet::stereo() },
        { "mono/stereo",   AudioChannelSet::mono(),        AudioChannelSet::stereo() },
        { "stereo/mono",   AudioChannelSet::stereo(),      AudioChannelSet::mono() },
        { "5.1/5.1",       AudioChannelSet::create5point1(), AudioChannelSet::create5point1() },
    };

    juce::Array<juce::var> supported;
    for (const auto& candidate : candidates)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (candidate.in);
        layout.outputBuses.add (candidate.out);

        if (plugin.checkBusesLayoutSupported (layout))
            supported.add (candidate.name);
    }
    return supported;
}
} // namespace

int runInfoCommand (const juce::StringArray& args)
{
    if (args.isEmpty())
    {
        std::cerr << "info: missing PLUGIN\n";
        return hostFailureExitCode;
    }

    double sampleRate = 48000.0;
    // args[0] is the plug-in path. A --rate with no value after it falls through to the
    // unknown-option error.
    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--rate" && i + 1 < args.size())
            sampleRate = args[++i].getDoubleValue();
        else
        {
            std::cerr << "info: unknown option " << args[i] << "\n";
            return hostFailureExitCode;
        }
    }

    // A non-numeric rate parses as 0 and is rejected here.
    if (sampleRate <= 0.0)
    {
        std::cerr << "info: --rate must be a positive number\n";
        return hostFailureExitCode;
    }

    juce::String error;
    auto plugin = loadVst3Plugin (args[0], sampleRate, 512, error);
    if (plugin == nullptr)
    {
        std::cerr << error << "\n";
        return hostFailureExitCode;
    }

    const auto description = plugin->getPluginDescription();
    auto* info = new juce::DynamicObject();
    juce::var result (info);

    info->setProperty ("name", description.name);
    info->setProperty ("vendor", description.manufacturerName);
    info->setProperty ("version", description.version);
    info->setProperty ("category", description.category);
    info->setProperty ("acceptsMidi", plugin->acceptsMidi());
    info->setProperty ("producesMidi", plugin->producesMidi());
    info->setProperty ("hasEditor", plugin->hasEditor());
    info->setProperty ("layouts", describeSupportedLayouts (*plugin));

    juce::Array<juce::var> parameters;
    for (auto* parameter : plugin->getParameters())
        parameters.add (describeParameter (*parameter));
    info->setProperty ("parameters", parameters);

    juce::Array<juce::var> programs;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        programs.add (plugin->getProgramName (i));
    info->setProperty ("programCount", plugin->getNumPrograms());
    info->setProperty ("programs", programs);
    info->setProperty ("currentProgram", plugin->getCurrentProgram());

    // Latency and tail are read only after preparing and pumping messages, because a plug-in may
    // post its latency change later.
    plugin->setRateAndBufferSizeDetails (sampleRate, 512);
    plugin->prepareToPlay (sampleRate, 512);
    pumpMessages();
    info->setProperty ("sampleRate", sampleRate);
    info->setProperty ("latency", plugin->getLatencySamples());
    info->setProperty ("tailSeconds", plugin->getTailLengthSeconds());
    // Resources are released before printing, since no audio is processed.
    plugin->releaseResources();

    std::cout << juce::JSON::toString (result).toStdString() << std::endl;
    return 0;
}
