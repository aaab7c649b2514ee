#pragma once

#include "PresetContext.h"

/** How long the import's message stays, in refresh ticks (about 5 s). */
inline constexpr int importMessageLifetime = 150;

/** The kinds the import dialog lists, in both letter cases: file patterns are case-sensitive on Linux. */
inline constexpr const char* importFilePatterns = "*.wav;*.WAV;*.aif;*.AIF;*.aiff;*.AIFF;*.flac;*.FLAC";

/** Opens the one-shot import dialog in the user's music folder; the file chosen goes to `layer`
    (0..2), the layer selected now, whichever is selected when the dialog closes.
*/
void openImportOneShotDialog (const PresetContext& context, int layer);

/** Imports the chosen file into `layer`, reports the outcome and repaints the window. */
void handleImportDialogResult (const PresetContext& context, int layer, const juce::File& chosen);
