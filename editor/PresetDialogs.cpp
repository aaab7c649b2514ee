/*
 * Runs the preset save and load dialogs. Each opener puts a new chooser into the window's one
 * chooser slot and launches it asynchronously. The result handler gets a copy of the context and
 * does nothing once the window is gone. A save adds the preset extension to the chosen name, asks
 * before replacing a different existing file, writes the state and records the name as the loaded
 * user preset. A load runs as one undo step, reports the outcome and binds the layer controls
 * again.
 */
#include "PresetDialogs.h"
#include "StateKeys.h"

namespace
{
// Written without a dot, as hasFileExtension and the name building below expect.
constexpr const char* presetExtension = "vlpreset";

// hasFileExtension ignores letter case, so "Kick.VLPRESET" is returned unchanged, while "Kick"
// becomes "Kick.vlpreset".
juce::File withPresetExtension (const juce::File& chosen)
{
    if (chosen.hasFileExtension (presetExtension))
        return chosen;

    // Appended, not substituted: a name such as "Kick v1.2" keeps its tail.
    return chosen.getSiblingFile (chosen.getFileName() + "." + presetExtension);
}

/** Writes the current state to `target` and reports it; on success `target` becomes the loaded
    user preset.
*/
void savePresetTo (const PresetContext& context, const juce::File& target)
{
    // On failure the user preset name property is left alone, so the menu and name button keep
    // showing the preset that was current before.
    if (! context.face.savePresetFile (target))
    {
        context.showStatus ("Preset could not be saved", presetMessageLifetime);
        return;
    }

    // The stored name is the file name without its extension, so "Kick.vlpreset" is recorded as
    // "Kick". The null undo manager keeps this property change out of the undo history.
    const auto name = target.getFileNameWithoutExtension();
    context.face.getParameterTree().state.setProperty (StateKeys::userPresetNameProperty, name, nullptr);
    context.showStatus ("Saved " + name, presetMessageLifetime);
}
} // namespace

void askBeforeReplacing (juce::Component* window, const juce::File& target, std::function<void (bool replace)> answer)
{
    // The OK/Cancel box reports 1 for "Replace" and 0 for "Cancel" or a dismissed box, so only the
    // Replace button gives true.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                        "Replace preset?",
                                        "A preset named \"" + target.getFileNameWithoutExtension()
                                            + "\" already exists. Do you want to replace it?",
                                        "Replace",
                                        "Cancel",
                                        window,
                                        juce::ModalCallbackFunction::create ([answer = std::move (answer)] (int result)
                                                                             { answer (result != 0); }));
}

juce::File saveDialogStartFile (EditorFace& face, const juce::String& currentPresetName)
{
    // The trimmed name is made legal as a file name before the extension is added. Going through
    // loadDialogStartFolder means the presets folder exists before the dialog opens.
    return loadDialogStartFolder (face).getChildFile (juce::File::createLegalFileName (currentPresetName.trim())
                                                      + "." + presetExtension);
}

juce::File loadDialogStartFolder (EditorFace& face)
{
    const auto folder = face.presetsFolder();
    // This does nothing when the folder already exists. The folder is returned either way.
    folder.createDirectory();
    return folder;
}

void openSavePresetDialog (const PresetContext& context, const juce::String& currentPresetName)
{
    // The chooser must stay alive until its async callback runs, so it is kept in the window's
    // slot. Assigning here destroys any chooser opened earlier.
    context.chooser = std::make_unique<juce::FileChooser> ("Save preset", saveDialogStartFile (context.face, currentPresetName),
                                                           presetFilePatterns, true, false, nullptr);
    context.chooser->launchAsync (saveDialogFlags,
                                  [context] (const juce::FileChooser& chooser)
                                  {
                                      // The window is kept as a SafePointer, so the alert box gets
                                      // a null parent if the window has closed by the time the
                                      // question is asked.
                                      handleSaveDialogResult (context, chooser.getResult(),
                                                              [window = context.window] (const juce::File& target, auto answer)
                                                              { askBeforeReplacing (window.getComponent(), target, std::move (answer)); });
                                  });
}

void handleSaveDialogResult (const PresetContext& context, const juce::File& chosen, const ReplaceQuestion& ask)
{
    // An empty File is what a cancelled dialog returns.
    if (! context.windowExists() || chosen == juce::File())
        return;

    const auto target = withPresetExtension (chosen);

    // If the chosen name already had the extension, the dialog's own overwrite warning covered it.
    // If the extension was appended, a question is needed only when the appended name exists on
    // disk.
    if (target == chosen || ! target.exists())
    {
        savePresetTo (context, target);
        return;
    }

    // The answer comes later, so the context and target are copied into the handler, and the
    // window is checked again before saving.
    ask (target, [context, target] (bool replace)
    {
        if (replace && context.windowExists())
            savePresetTo (context, target);
    });
}

void openLoadPresetDialog (const PresetContext& context)
{
    context.chooser = std::make_unique<juce::FileChooser> ("Load preset", loadDialogStartFolder (context.face),
                                                           presetFilePatterns, true, false, nullptr);
    context.chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                  [context] (const juce::FileChooser& chooser)
                                  { handleLoadDialogResult (context, chooser.getResult()); });
}

void handleLoadDialogResult (const PresetContext& context, const juce::File& chosen)
{
    if (! context.windowExists() || chosen == juce::File())
        return;

    auto loaded = false;
    // `loaded` is captured by reference and stays false unless the change ran and the file was
    // read. The layer controls are rebound even after a failed load.
    context.asUndoStep ([&] { loaded = loadUserPresetFile (context.face, chosen); });
    context.showStatus (loaded ? "Preset loaded" : "Preset could not be loaded", presetMessageLifetime);
    context.rebindLayerControls();
}

bool loadUserPresetFile (EditorFace& face, const juce::File& file)
{
    // The processor reads the whole file on the message thread.
    return file.getSize() <= maxPresetFileBytes && face.loadPresetFile (file);
}
