#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The 25 per-layer parameter suffixes in host order; layer n's identifiers are "l" + n + suffix. */
inline constexpr std::array<const char*, 25> layerSuffixes {
    "on", "solo", "tex", "level", "adsr", "attack", "decay", "sustain", "release",
    "oct", "transpose", "fine", "tightness", "pitchLock", "snap", "tone", "distance",
    "width", "low", "mid", "high", "track", "user", "root", "character"
};

/** The per-layer shaping suffixes that layer randomisation draws new values for. */
extern const juce::StringArray shapingSuffixes;

/** The global parameters kept as per-user defaults. */
extern const juce::StringArray userDefaultIds;

//==============================================================================
// Value-to-text functions of the parameters; the maximum length is ignored.

/** Nearest whole number (ties to even) + " %". */
juce::String percentText (float value, int maximumLength);
/** "2.4 kHz" from 1000 Hz up, "250 Hz" below. */
juce::String toneText (float value, int maximumLength);
/** One decimal place + " dB". */
juce::String decibelText (float value, int maximumLength);
/** "Off" below 0.5, else the gate level in dB. */
juce::String ghostGateText (float value, int maximumLength);
/** Whole semitones + " st". */
juce::String semitoneText (int value, int maximumLength);
/** Seconds with two decimals from 1000 ms up, otherwise milliseconds. */
juce::String timeText (float value, int maximumLength);
/** One decimal place + " ct". */
juce::String centsText (float value, int maximumLength);
/** Nearest whole number (ties to even) + " ct". */
juce::String roundedCentsText (float value, int maximumLength);
/** Nearest whole number (ties to even) + " Hz". */
juce::String hertzText (float value, int maximumLength);
/** One decimal place + ":1". */
juce::String ratioText (float value, int maximumLength);
