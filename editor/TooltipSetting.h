#pragma once

#include <juce_core/juce_core.h>

/** Whether the settings file lets tooltips show: its root's "tooltips" attribute, on when the
    file is missing, unreadable or says nothing.
*/
bool readTooltipsSetting (const juce::File& settingsFile);

/** Stores the tooltip choice in the settings file, keeping its other attributes; a file that
    cannot be read is started afresh. Failures to write are ignored.
*/
void writeTooltipsSetting (const juce::File& settingsFile, bool on);
