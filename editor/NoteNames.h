#pragma once

#include <juce_core/juce_core.h>

/** The name of the equal-tempered note nearest to a fractional MIDI note number, with its octave
    (middle C is C4). Halves round away from zero; a number that is not finite names note 0 (C-1).
*/
juce::String noteNameFromNoteNumber (double noteNumber);

/** The name of the equal-tempered note nearest to a frequency in Hz, e.g. "A4", "F#3" or "G-1".
    Zero, negative and non-finite frequencies give "C-1".
*/
juce::String noteNameFromHz (float hz);

/** The short pitch label of a built-in sound: "C / TRACK", "TEXTURE", "UNPITCHED" or its root's
    note name ("~" in front for the first 44 sounds). Indices outside the table are clamped.
*/
juce::String soundPitchLabel (int sound);

/** The note-name text of the user root slider: the MIDI note nearest to the value (halves away
    from zero), e.g. "C4" for 60.
*/
juce::String rootNoteText (double value);

/** The MIDI note number of a typed note name ("C4", "c#4", "Bb2", "E-1") or plain number ("72").
    Anything else reads as 0. The result is always a note number 0..127, however long the typed
    number.
*/
double parseNoteName (const juce::String& text);
