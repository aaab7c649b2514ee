#include "HostCommands.h"

juce::File resolvePath (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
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

// State files hold the plug-in's own state, as a DAW stores it for the VST3 component. JUCE's
// hosting side wraps that in XML of its own; the two functions below take it out and put it back.
namespace
{
constexpr auto componentStateTag = "IComponent";
} // namespace

void readState (juce::AudioPluginInstance& plugin, const juce::String& path)
{
    juce::MemoryBlock state;
    if (! resolvePath (path).loadFileAsData (state))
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

    if (! resolvePath (path).replaceWithData (state.getData(), state.getSize()))
        throw HostError { "cannot write state file: " + path };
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
