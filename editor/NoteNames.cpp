#include "NoteNames.h"

#include "SoundTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
constexpr int noteSemitones[] = { 0, 2, 4, 5, 7, 9, 11 };
constexpr int highestMidiNote = 127;

/** The MIDI note name of an integer note, sharps, middle C in octave 4. */
juce::String midiNoteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

/** The integer at the start of the text (leading white space and a minus sign allowed; 0 when
    there is none). It saturates instead of overflowing: every caller limits it to a note number.
*/
double leadingInteger (juce::String::CharPointerType text)
{
    text = text.findEndOfWhitespace();
    const bool negative = *text == '-';

    if (negative)
        ++text;

    constexpr double saturation = 1.0e9;
    double value = 0.0;

    for (auto c = *text; c >= '0' && c <= '9'; c = *++text)
        value = std::min (saturation, value * 10.0 + (double) (c - '0'));

    return negative ? -value : value;
}
} // namespace

juce::String noteNameFromNoteNumber (double noteNumber)
{
    // Limited first so that rounding never sees a value outside the range of a long.
    const auto note = std::isfinite (noteNumber) ? std::lround (juce::jlimit (-1.0e9, 1.0e9, noteNumber)) : 0L;
    const auto pitchClass = (int) (((note % 12) + 12) % 12);
    const auto octave = note / 12 - 1;

    return juce::String (pitchClassNames[pitchClass]) + juce::String ((juce::int64) octave);
}

juce::String noteNameFromHz (float hz)
{
    const float noteNumber = std::log2 (hz / 440.0f) * 12.0f + 69.0f;
    return noteNameFromNoteNumber ((double) noteNumber);
}

juce::String soundPitchLabel (int sound)
{
    const auto index = clampSoundIndex (sound);
    const auto& info = soundTable[(size_t) index];

    if (info.synth)
        return "C / TRACK";

    if (info.rootNote < 0)
        return info.oneShot ? "UNPITCHED" : "TEXTURE";

    constexpr int firstUnmarkedSound = 44;
    const auto name = midiNoteName (info.rootNote);
    return index < firstUnmarkedSound ? "~" + name : name;
}

juce::String rootNoteText (double value)
{
    const auto note = std::isfinite (value) ? std::lround (juce::jlimit (0.0, (double) highestMidiNote, value)) : 0L;
    return midiNoteName ((int) note);
}

double parseNoteName (const juce::String& text)
{
    const auto t = text.trim().toUpperCase();
    const auto letter = t.isEmpty() ? -1 : juce::String ("CDEFGAB").indexOfChar (t[0]);
    double note = 0.0;

    if (letter < 0)
    {
        note = leadingInteger (t.getCharPointer());
    }
    else
    {
        auto semitone = noteSemitones[letter];
        auto rest = t.getCharPointer() + 1;

        if (t.length() >= 2 && (t[1] == '#' || t[1] == 'B'))
        {
            semitone += t[1] == '#' ? 1 : -1;
            ++rest;
        }

        note = semitone + 12.0 * leadingInteger (rest) + 12.0;
    }

    return juce::jlimit (0.0, (double) highestMidiNote, note);
}
