#pragma once

#include <juce_core/juce_core.h>

class EditorContext;

/** FACTORY SETTINGS: the eight pitch settings back to their defaults, as one undo step. The
    user's saved defaults are kept.
*/
void restoreFactoryPitchSettings (EditorContext& context);

/** SAVE AS MY DEFAULT: the pitch settings and theme become every new instance's start point. */
void saveSettingsAsUserDefault (EditorContext& context);
