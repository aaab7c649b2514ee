#pragma once

#include "UserSample.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A user one-shot read from an audio file, or the reason it could not be. */
struct OneShotFile
{
    std::unique_ptr<UserSample> sample;
    juce::String error;
};

/** Reads a WAV, AIFF, FLAC or Ogg Vorbis file of 8..192 kHz and at most five seconds as a
    one-shot: both channels (a mono file in both), at the file's own rate, a peak above 0.6
    scaled down to 0.6, and 0.5 ms fades at both ends.
*/
OneShotFile readOneShotFile (const juce::File& file);
