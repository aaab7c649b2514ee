/*
 * Implements a per-channel ring delay. prepare sizes and clears the lines; process writes each
 * sample and then reads the one delay samples older, every channel starting from the shared
 * writePosition.
 */
#include "BypassDelay.h"

void BypassDelay::prepare (int numChannels, int maxDelay)
{
    // The lines are one sample longer than maxDelay, so a delay of maxDelay still finds its
    // sample. Example: length 5 and delay 2, writing at 1, reads from 4.
    lines.setSize (juce::jmax (1, numChannels), juce::jmax (1, maxDelay) + 1);
    lines.clear();
    writePosition = 0;
}

void BypassDelay::process (juce::AudioBuffer<float>& buffer, int delay) noexcept
{
    const auto length = lines.getNumSamples();
    delay = juce::jlimit (0, length - 1, delay);

    if (delay == 0)
        return;

    const auto channels = juce::jmin (buffer.getNumChannels(), lines.getNumChannels());
    const auto n = buffer.getNumSamples();
    auto position = writePosition;

    for (int c = 0; c < channels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        auto* line = lines.getWritePointer (c);
        position = writePosition;

        for (int i = 0; i < n; ++i)
        {
            line[position] = samples[i];
            auto readPosition = position - delay;
            if (readPosition < 0)
                readPosition += length;
            samples[i] = line[readPosition];
            if (++position == length)
                position = 0;
        }
    }

    writePosition = position;
}
