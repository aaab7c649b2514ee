#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Delays bypassed audio by the reported latency, so that bypassing the plug-in in a host that
    compensates the latency neither shifts the track in time nor clicks.
*/
class BypassDelay
{
public:
    /** Sizes the lines for up to `maxDelay` samples on `numChannels` channels. */
    void prepare (int numChannels, int maxDelay);

    /** Delays every channel of the buffer in place by `delay` samples (clamped to the prepared length). */
    void process (juce::AudioBuffer<float>& buffer, int delay) noexcept;

private:
    juce::AudioBuffer<float> lines;
    int writePosition = 0;
};
