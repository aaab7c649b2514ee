/*
 * Creates a VST3 plug-in instance from a bundle path taken relative to the working folder. A
 * failure gives a null result with the reason in `error`. It also runs the JUCE message loop for a
 * while, so that posted messages get delivered.
 */
#include "HostCommands.h"

std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::String& path, double sampleRate,
                                                           int blockSize, juce::String& error)
{
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (path));

    if (! bundle.exists())
    {
        error = "plug-in not found: " + path;
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Only the first type the bundle declares is instantiated.
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "not a loadable VST3 plug-in: " + path;
        return nullptr;
    }

    juce::String creationError;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, creationError);

    if (instance == nullptr)
        error = "could not create the plug-in " + path + (creationError.isNotEmpty() ? ": " + creationError : juce::String());

    return instance;
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
