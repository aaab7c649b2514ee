/*
 * Reads and writes the tooltips flag as an attribute on the root of an XML settings file, loaded
 * with a 1 MiB cap.
 */
#include "TooltipSetting.h"

#include "UntrustedXml.h"

namespace
{
/** The settings file holds a few short attributes; anything this large is not one. */
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;
} // namespace

bool readTooltipsSetting (const juce::File& settingsFile)
{
    const auto settings = loadUntrustedXmlFile (settingsFile, maxSettingsFileBytes);
    return settings == nullptr || settings->getBoolAttribute ("tooltips", true);
}

void writeTooltipsSetting (const juce::File& settingsFile, bool on)
{
    auto settings = loadUntrustedXmlFile (settingsFile, maxSettingsFileBytes);

    if (settings == nullptr)
        settings = std::make_unique<juce::XmlElement> ("VelunderSettings");

    settings->setAttribute ("tooltips", on ? 1 : 0);
    // Creates the folder first so that a settings file in a new folder can be written; the write's
    // result is not checked.
    settingsFile.getParentDirectory().createDirectory();
    settings->writeTo (settingsFile);
}
