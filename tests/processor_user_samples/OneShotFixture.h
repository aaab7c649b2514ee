/*
 * Test fixture built on ProcessorFixture that writes audio files into home.folder() with the
 * framework's format writers. A Signal gives the value of each channel and frame; writeAudio fills
 * a buffer from it and writes the buffer in the chosen format and bit depth. storedBlockBytes
 * reads the byte count that begins a stored one-shot's text.
 */
#pragma once

#include "ProcessorFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>
#include <vector>

/** A processor, and audio files written for it with the framework's writers. */
class OneShotFixture : public ProcessorFixture
{
protected:
    /* ImportTest's table refers to these formats by their order. */
    enum class Format
    {
        wav,
        wavFloat,
        aiff,
        flac,
        ogg
    };

    using Signal = std::function<float (int channel, int frame)>;

    /* Steps the phase by `cycles` radians per frame and starts at 0.3 + 0.7 × channel, so the
       channels differ and frame 0 is not zero. */
    static Signal sine (float peak, float cycles = 0.01f)
    {
        return [=] (int channel, int frame)
        { return peak * std::sin (cycles * (float) frame + 0.7f * (float) channel + 0.3f); };
    }

    /** Writes an audio file, or nothing when the format cannot hold these settings. */
    juce::File writeAudio (const juce::String& name, Format format, double sampleRate, int numChannels, int numFrames,
                           const Signal& signal)
    {
        const auto file = home.folder().getChildFile (name);
        /* JUCE's FileOutputStream appends to an existing file, so the old file is deleted first;
           if the writer is then refused, no file is left behind. */
        file.deleteFile();

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer;
        juce::WavAudioFormat wav;
        juce::AiffAudioFormat aiff;
        juce::FlacAudioFormat flac;
        juce::OggVorbisAudioFormat ogg;

        switch (format)
        {
            /* 24-bit integer WAV; wavFloat uses 32 bits so that values beyond ±1 survive. */
            case Format::wav: writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned) numChannels, 24, {}, 0)); break;
            case Format::wavFloat: writer.reset (wav.createWriterFor (stream.get(), sampleRate, (unsigned) numChannels, 32, {}, 0)); break;
            case Format::aiff: writer.reset (aiff.createWriterFor (stream.get(), sampleRate, (unsigned) numChannels, 24, {}, 0)); break;
            case Format::flac: writer.reset (flac.createWriterFor (stream.get(), sampleRate, (unsigned) numChannels, 24, {}, 0)); break;
            /* Ogg is written at 16 bits with the last, highest quality option. */
            case Format::ogg: writer.reset (ogg.createWriterFor (stream.get(), sampleRate, (unsigned) numChannels, 16, {},
                                                                 ogg.getQualityOptions().size() - 1));
                break;
        }

        /* A null writer means the format rejected these settings; the unique_ptr still owns the
           stream and deletes it. */
        if (writer == nullptr)
            return {};

        /* Once created, the writer owns the stream, so releasing it here avoids deleting it twice. */
        stream.release();

        juce::AudioBuffer<float> buffer (numChannels, numFrames);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numFrames; ++i)
                buffer.setSample (c, i, signal (c, i));

        /* The writer is destroyed on return, which finishes the file before any test reads it. */
        writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
        return file;
    }

    /** The byte count at the start of a stored block's text. */
    static int storedBlockBytes (VelunderProcessor& p, int layer)
    {
        /* The block text begins with its byte count and a dot (for example "32."), and getIntValue
           reads that leading number. */
        return p.getParameterTree().state.getProperty (StateKeys::sampleProperty (layer)).toString().getIntValue();
    }
};
