/*
 * Reads an audio file into a stereo UserSample at the file's own rate, or returns the reason it
 * could not. The rate, length, read result and sample values are checked in turn, and each failed
 * check returns an error with no sample. The samples that pass are scaled so the peak is at most
 * 0.6 and faded in and out at the ends, each value being checked again before it is stored.
 */
#include "OneShotFile.h"

#include "UserSampleBlock.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace
{
// A failure carries no sample, only the message.
OneShotFile failure (const char* message)
{
    return { nullptr, message };
}

/** The largest magnitude over both channels; not finite when any sample is not. */
float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value = buffer.getSample (channel, i);

            // Returns the first non-finite sample itself, so the caller's isfinite test on the
            // result catches it.
            if (! std::isfinite (value))
                return value;

            peak = std::max (peak, std::abs (value));
        }
    }

    return peak;
}
} // namespace

OneShotFile readOneShotFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return failure ("Cannot read this audio file (WAV / AIFF / FLAC)");

    const auto sampleRate = reader->sampleRate;
    const auto length = reader->lengthInSamples;

    // The negated range test also rejects a NaN rate. Fewer than 2 frames count as empty.
    if (! (sampleRate >= UserSampleBlock::minSampleRate && sampleRate <= UserSampleBlock::maxSampleRate) || length < 2)
        return failure ("Unsupported audio rate or empty file");

    // Compares frames in double, so a long file cannot overflow the limit before the comparison.
    if ((double) length > UserSampleBlock::maxSeconds * sampleRate)
        return failure ("Choose a one-shot of 5 seconds or shorter");

    const auto numFrames = (int) length;
    juce::AudioBuffer<float> buffer (2, numFrames);

    if (! reader->read (&buffer, 0, numFrames, 0, true, true))
        return failure ("The audio file could not be read");

    // Copies channel 0 into channel 1, so a mono file sounds on both sides.
    if (reader->numChannels == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, numFrames);

    const auto peak = peakOf (buffer);

    // Rejects near-silence as well as invalid data, which also keeps the division in the gain
    // finite.
    if (! std::isfinite (peak) || peak < 1.0e-7f)
        return failure ("The one-shot is silent or contains invalid samples");

    // The gain only ever scales down: a peak of 1.2 gives 0.5, while a peak of 0.3 would give 2
    // and is held at 1.
    const auto gain = std::min (0.6f / peak, 1.0f);
    // 0.5 ms in frames, 24 at 48 kHz, capped at half the length, so the two fades of a short file
    // do not overlap.
    const auto fadeFrames = (int) std::min ((juce::int64) (sampleRate * 0.0005), (juce::int64) numFrames / 2);

    auto sample = std::make_unique<UserSample>();
    sample->sampleRate = sampleRate;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto& out = sample->channels[(size_t) channel];
        out.resize ((size_t) numFrames);

        for (int k = 0; k < numFrames; ++k)
        {
            // Distance to the nearer end divided by the fade length, capped at 1. With 24 fade
            // frames, k 0 gives 0 and k 12 gives 0.5.
            const auto fade = std::min ((float) std::min (k, numFrames - 1 - k) / (float) fadeFrames, 1.0f);
            const auto value = gain * buffer.getSample (channel, k) * fade;

            // A single non-finite value fails the whole read, so no partly filled sample is
            // returned.
            if (! std::isfinite (value))
                return failure ("The one-shot contains invalid samples");

            out[(size_t) k] = value;
        }
    }

    return { std::move (sample), {} };
}
