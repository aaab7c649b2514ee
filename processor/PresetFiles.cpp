#include "SettleParameters.h"
#include "StateKeys.h"
#include "UntrustedXml.h"
#include "VelunderProcessor.h"

namespace
{
/** Far above a preset holding three of the longest one-shots (about 31 MB of text). */
constexpr juce::int64 maxPresetFileBytes = 64 * 1024 * 1024;
} // namespace

juce::File VelunderProcessor::getPresetsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Orvane Audio")
        .getChildFile ("Velunder Presets");
}

bool VelunderProcessor::savePresetFile (const juce::File& file)
{
    file.getParentDirectory().createDirectory();

    const auto xml = apvts.copyState().createXml();

    // Written beside the target and then moved over it, so a failed write keeps the old file.
    return xml != nullptr && xml->writeTo (file);
}

bool VelunderProcessor::loadPresetFile (const juce::File& file)
{
    const auto xml = loadUntrustedXmlFile (file, maxPresetFileBytes);

    if (xml == nullptr || ! xml->hasTagName (StateKeys::stateType.toString()))
        return false;

    const auto state = migrateState (juce::ValueTree::fromXml (*xml));
    restoreUserSamples (state);
    apvts.replaceState (state);
    settleParametersOnTreeValues (apvts);
    editHistory.clear();
    apvts.state.setProperty (StateKeys::userPresetNameProperty, file.getFileNameWithoutExtension(), nullptr);
    return true;
}
