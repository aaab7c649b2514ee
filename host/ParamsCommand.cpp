#include "PluginSession.h"

#include <iomanip>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct ParamsOptions
{
    juce::String plugin, stateInPath;
    juce::StringArray normalisedSettings;
};

ParamsOptions parseOptions (const juce::StringArray& args)
{
    if (args.isEmpty())
        throw HostError { "params: missing PLUGIN" };

    ParamsOptions options;
    options.plugin = args[0];

    for (int i = 1; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (i + 1 >= args.size())
            throw HostError { "params: " + option + " needs a value" };

        const auto value = args[++i];
        if (option == "--set-normalised")  options.normalisedSettings.add (value);
        else if (option == "--state-in")   options.stateInPath = value;
        else throw HostError { "params: unknown option " + option };
    }

    return options;
}

/** Sets values on the host's 0..1 scale as they are, between a parameter's steps too, as automation can. */
void applyNormalisedSettings (juce::AudioPluginInstance& plugin, const juce::StringArray& settings)
{
    for (const auto& setting : settings)
    {
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
        const auto value = setting.fromFirstOccurrenceOf ("=", false, false).trim();
        if (id.isEmpty() || ! setting.contains ("=") || ! value.containsOnly ("0123456789.eE+-") || value.isEmpty())
            throw HostError { "--set-normalised takes ID=X with X from 0 to 1, not " + setting };

        session::findParameter (plugin, id).setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value.getFloatValue()));
    }
}

int printParameterValues (const ParamsOptions& options)
{
    juce::String error;
    auto plugin = loadVst3Plugin (options.plugin, sampleRate, blockSize, error);
    if (plugin == nullptr)
        throw HostError { error };

    applyNormalisedSettings (*plugin, options.normalisedSettings);
    session::exchangePendingChanges (*plugin, sampleRate, blockSize);

    if (options.stateInPath.isNotEmpty())
        session::readState (*plugin, options.stateInPath);

    session::exchangePendingChanges (*plugin, sampleRate, blockSize);

    for (auto* parameter : plugin->getParameters())
    {
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : parameter->getName (256);
        std::cout << id << ' ' << std::setprecision (9) << parameter->getValue() << '\n';
    }

    std::cout << std::flush;
    return 0;
}
} // namespace

int runParamsCommand (const juce::StringArray& args)
{
    try
    {
        return printParameterValues (parseOptions (args));
    }
    catch (const HostError& failure)
    {
        std::cerr << failure.message << std::endl;
        return hostFailureExitCode;
    }
}
