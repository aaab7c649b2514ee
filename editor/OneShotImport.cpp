/*
 * Opens an asynchronous file chooser for a one-shot. Once a file is picked, it is imported into
 * the layer fixed when the dialog opened, as one undo step, and the outcome is shown in the status
 * footer. The chooser is stored in the context so it stays alive while the dialog is open.
 */
#include "OneShotImport.h"

void openImportOneShotDialog (const PresetContext& context, int layer)
{
    context.chooser = std::make_unique<juce::FileChooser> ("Import a one-shot (up to 5 seconds)",
                                                           juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                           importFilePatterns, true, false, nullptr);
    context.chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                  [context, layer] (const juce::FileChooser& chooser)
                                  { handleImportDialogResult (context, layer, chooser.getResult()); });
}

void handleImportDialogResult (const PresetContext& context, int layer, const juce::File& chosen)
{
    // The window may be gone by the time this callback runs; a cancelled dialog gives an empty
    // File.
    if (! context.windowExists() || chosen == juce::File())
        return;

    juce::String error;
    context.asUndoStep ([&] { error = context.face.importUserOneShot (layer, chosen); });

    // An empty error string means success; the layer is shown counted from 1, so layer 0 reads
    // "layer 1".
    context.showStatus (error.isEmpty() ? "Imported " + chosen.getFileName() + " into layer " + juce::String (layer + 1)
                                        : error,
                        importMessageLifetime);
    context.window->repaint();
}
