#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Moves every parameter whose normalised value does not lie at the plain value the tree holds for
    it onto that value, telling the host; called at the end of every restore.

    The tree sets a parameter while restoring only when its plain value changes. An on/off
    parameter that the host left at 0.35 already reads as "off", so restoring "off" leaves the
    host's 0.35 standing: the sound follows the restored value while the host shows, automates and
    saves another one.
*/
void settleParametersOnTreeValues (juce::AudioProcessorValueTreeState& tree);
