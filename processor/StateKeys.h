#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The names and numbers of the plug-in's stored state: the parameter tree's own form, which the
    host keeps, preset files hold and the A/B slots copy.
*/
namespace StateKeys
{
/** The parameter tree's type, and so the root tag of every stored state. */
inline const juce::Identifier stateType ("PARAMS");
/** A parameter's child: its identifier and value. */
inline const juce::Identifier paramType ("PARAM");
inline const juce::Identifier idProperty ("id");
inline const juce::Identifier valueProperty ("value");

/** The A/B slots, appended to the saved state only; "active" is the slot being edited. */
inline const juce::Identifier abType ("AB");
inline const juce::Identifier activeProperty ("active");
/** Stands for a slot that holds no state. */
inline const juce::Identifier emptySlotType ("Empty");

/** The form of the state's contents; older ones are migrated when restored. */
inline const juce::Identifier schemaProperty ("schema");
constexpr int currentSchema = 3;

/** The factory preset applied last, and the name of the user preset file loaded last. */
inline const juce::Identifier presetProperty ("preset");
inline const juce::Identifier userPresetNameProperty ("userPresetName");

/** The window's colour theme, also kept as a per-user default. */
inline const juce::Identifier themeProperty ("theme");
/** The window's selected layer (0..2), page (0..2) and, from before pages, whether FX was shown. */
inline const juce::Identifier uiLayerProperty ("uiLayer");
inline const juce::Identifier uiPageProperty ("uiPage");
inline const juce::Identifier uiFxProperty ("uiFx");

/** Layer index `layer`'s imported one-shot (0 for layer 1) as a stored block, and its name. */
inline juce::Identifier sampleProperty (int layer) { return "sample" + juce::String (layer); }
inline juce::Identifier sampleNameProperty (int layer) { return "sample" + juce::String (layer) + "Name"; }
} // namespace StateKeys
