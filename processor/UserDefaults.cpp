#include "ParameterLayout.h"
#include "SettleParameters.h"
#include "StateKeys.h"
#include "UntrustedXml.h"
#include "VelunderProcessor.h"

#include <cmath>

namespace
{
/** The settings file holds a few short attributes; anything this large is not one. */
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;
} // namespace

juce::File VelunderProcessor::getSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Orvane Audio")
        .getChildFile ("Velunder")
        .getChildFile ("settings.xml");
}

bool VelunderProcessor::saveUserDefaults()
{
    const auto file = getSettingsFile();

    // The file also holds settings the defaults do not own (the window's tooltip choice): they
    // stay as they are. A file that cannot be read is started afresh.
    auto settings = loadUntrustedXmlFile (file, maxSettingsFileBytes);

    if (settings == nullptr)
        settings = std::make_unique<juce::XmlElement> ("VelunderSettings");

    for (const auto& id : userDefaultIds)
        if (auto* param = apvts.getParameter (id))
            settings->setAttribute (id, (double) param->convertFrom0to1 (param->getValue()));

    settings->setAttribute (StateKeys::themeProperty, (int) apvts.state.getProperty (StateKeys::themeProperty, 0));

    return file.getParentDirectory().createDirectory().wasOk() && settings->writeTo (file);
}

void VelunderProcessor::loadUserDefaults()
{
    const auto settings = loadUntrustedXmlFile (getSettingsFile(), maxSettingsFileBytes);

    if (settings == nullptr)
        return;

    for (const auto& id : userDefaultIds)
    {
        auto* param = apvts.getParameter (id);

        if (param == nullptr || ! settings->hasAttribute (id))
            continue;

        // A value that is not finite would pass the range clamp: it counts as absent.
        const auto value = (float) settings->getDoubleAttribute (id);

        if (std::isfinite (value))
            param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    settleParametersOnTreeValues (apvts);

    if (settings->hasAttribute (StateKeys::themeProperty))
        apvts.state.setProperty (StateKeys::themeProperty, settings->getIntAttribute (StateKeys::themeProperty), nullptr);
}
