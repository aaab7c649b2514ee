#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Writes `audio` as a 32-bit float WAV file, replacing `file`; false when it cannot be written. */
bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
