#pragma once

#include <juce_core/juce_core.h>

/** The live pitch readout of the INPUT / OUTPUT panel, e.g. "A3   220.0 Hz", with "   MIDI"
    appended while a MIDI note is held. A pitch that is not finite reads as 0 Hz.
*/
juce::String pitchReadoutText (float pitchHz, bool midiNoteHeld);

/** One layer's tuning as its raw parameter values. */
struct LayerTuning
{
    float tex = 0.0f, user = 0.0f, track = 0.0f, root = 60.0f;
    float transpose = 0.0f, fine = 0.0f, oct = 0.0f;
};

/** The two lines of a layer's tuning readout. */
struct TuningReadout
{
    juce::String pitch;     ///< note and frequency the layer plays, or "UNPITCHED"
    juce::String source;    ///< "LAYER n / INPUT PITCH" or "LAYER n / ORIGINAL ROOT"
};

/** What layer `layer` (0..2) with `tuning` plays: its root note (the user root for a one-shot, C4
    for a synth, else the sound's own), or the tracked pitch while it tracks the input, moved by
    its transpose, fine tuning and octave.
*/
TuningReadout tuningReadout (int layer, const LayerTuning& tuning, float pitchHz);
