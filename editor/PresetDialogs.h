#pragma once

#include "PresetContext.h"

/** How long the preset dialogs' messages stay, in refresh ticks (about 3 s). */
inline constexpr int presetMessageLifetime = 90;

/** Larger files are refused unread: far above a preset holding three of the longest one-shots. */
inline constexpr juce::int64 maxPresetFileBytes = 64 * 1024 * 1024;

/** The files the preset dialogs list, in both letter cases: file patterns are case-sensitive on
    Linux, and a name typed as "Kick.VLPRESET" is kept as it is.
*/
inline constexpr const char* presetFilePatterns = "*.vlpreset;*.VLPRESET";

/** The save dialog's mode. Files are selectable, as in the framework's own save dialog: without
    that a dialog lists none of the presets already there.
*/
inline constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::warnAboutOverwriting;

/** Asks whether `target` may be replaced, and later calls `answer` with the user's choice. */
using ReplaceQuestion = std::function<void (const juce::File& target, std::function<void (bool replace)> answer)>;

/** Asks with an asynchronous alert box in front of `window`. */
void askBeforeReplacing (juce::Component* window, const juce::File& target, std::function<void (bool replace)> answer);

/** Where the save dialog starts: a file named after the current preset in the presets folder,
    which is created first (a dialog asked to start in a missing folder starts in the home folder).
*/
juce::File saveDialogStartFile (EditorFace& face, const juce::String& currentPresetName);

/** Where the load dialog starts: the presets folder, created first. */
juce::File loadDialogStartFolder (EditorFace& face);

/** Opens the "Save preset" dialog at `saveDialogStartFile`. */
void openSavePresetDialog (const PresetContext& context, const juce::String& currentPresetName);

/** Saves to the file chosen in the save dialog. The ".vlpreset" extension is appended when the
    name lacks it; when the file so named already exists, `ask` decides whether it is replaced,
    since the dialog's own overwrite check saw only the name that was typed.
*/
void handleSaveDialogResult (const PresetContext& context, const juce::File& chosen, const ReplaceQuestion& ask);

/** Opens the "Load preset" dialog at `loadDialogStartFolder`. */
void openLoadPresetDialog (const PresetContext& context);

/** Loads the file chosen in the load dialog, reports the result and binds the layer controls again. */
void handleLoadDialogResult (const PresetContext& context, const juce::File& chosen);

/** Loads a user preset file unless it is too large to be one; true when the state was replaced. */
bool loadUserPresetFile (EditorFace& face, const juce::File& file);
