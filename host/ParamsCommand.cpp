#include "PluginSession.h"

#include <iomanip>
#include <iostream>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct ParamsOptions
{
    juce::String plugin, stateInPath, stateOutPath;
    /** In the order given: "n:ID=X" a value on the host's 0..1 scale, "t:ID=TEXT" a typed value. */
    juce::StringArray settings;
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
        if (option == "--set-normalised")  options.settings.add ("n:" + value);
        else if (option == "--set-text")   options.settings.add ("t:" + value);
        else if (option == "--state-in")   options.stateInPath = value;
        else if (option == "--state-out")  options.stateOutPath = value;
        else throw HostError { "params: unknown option " + option };
    }

    return options;
}

/** The number of a --set-normalised value as it is, outside 0..1 too, or a NaN for "nan": what
    broken automation or a broken session can hand a plug-in. */
float normalisedValueOf (const juce::String& setting, const juce::String& value)
{
    if (value.equalsIgnoreCase ("nan"))
        return std::numeric_limits<float>::quiet_NaN();

    if (value.isEmpty() || ! value.containsOnly ("0123456789.eE+-"))
        throw HostError { "--set-normalised takes ID=X with X a number or nan, not " + setting };

    return value.getFloatValue();
}

/** Sets values as a host does: a number on the host's 0..1 scale unchanged (between a parameter's
    steps, outside the scale or a NaN too); a text through the plug-in's own conversion, as a DAW's
    typed-value field does (for a VST3, the controller's getParamValueByString). JUCE hands the value
    to the plug-in's edit controller at once and to its processor in the next block. */
void applySettings (juce::AudioPluginInstance& plugin, const juce::StringArray& settings)
{
    for (const auto& tagged : settings)
    {
        const auto setting = tagged.substring (2);
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
        const auto value = setting.fromFirstOccurrenceOf ("=", false, false);
        const auto typed = tagged.startsWith ("t:");

        if (id.isEmpty() || ! setting.contains ("="))
            throw HostError { juce::String (typed ? "--set-text" : "--set-normalised") + " takes ID=VALUE, not " + setting };

        auto& parameter = session::findParameter (plugin, id);
        parameter.setValueNotifyingHost (typed ? parameter.getValueForText (value)
                                               : normalisedValueOf (setting, value.trim()));
    }
}

int printParameterValues (const ParamsOptions& options)
{
    juce::String error;
    auto plugin = loadVst3Plugin (options.plugin, sampleRate, blockSize, error);
    if (plugin == nullptr)
        throw HostError { error };

    applySettings (*plugin, options.settings);
    session::exchangePendingChanges (*plugin, sampleRate, blockSize);

    if (options.stateInPath.isNotEmpty())
        session::readState (*plugin, options.stateInPath);

    session::exchangePendingChanges (*plugin, sampleRate, blockSize);

    if (options.stateOutPath.isNotEmpty())
        session::writeState (*plugin, options.stateOutPath);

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
