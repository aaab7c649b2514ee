// A file holding one sample that is not a number or infinite, rendered through the built VST3:
// the output stays finite and the sound after the bad sample is that of a clean file.
#include "DemoLoop.h"
#include "HostRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hostrunner;

namespace
{
// Half a second into the loop. It is the one sample, on channel 0 only, that the bad files
// replace.
constexpr int badPosition = (int) (demoLoopSampleRate / 2.0);

// Returns the frame index of the first non-finite sample in any channel, or -1. Frames are scanned
// outermost, so the earliest time wins whichever channel holds it.
int firstNonFinite (const juce::AudioBuffer<float>& audio)
{
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < audio.getNumChannels(); ++c)
            if (! std::isfinite (audio.getSample (c, i)))
                return i;

    return -1;
}

float levelDb (const juce::AudioBuffer<float>& audio, int start)
{
    // Summed in double so that a long run of small squares keeps its precision.
    double sum = 0.0;
    const auto count = audio.getNumSamples() - start;

    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = start; i < audio.getNumSamples(); ++i)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);

    // Gives the RMS over every channel from start to the end, in decibels.
    return juce::Decibels::gainToDecibels ((float) std::sqrt (sum / (count * audio.getNumChannels())));
}
} // namespace

TEST (HostRenderBadSample, OutputStaysFiniteAndTheSoundComesBack)
{
    TemporaryFolder folder;
    auto loop = makeDemoLoop();
    writeWav (folder.path ("clean.wav"), loop, demoLoopSampleRate);

    const std::pair<const char*, float> badSamples[] = { { "nan", std::numeric_limits<float>::quiet_NaN() },
                                                         { "inf", std::numeric_limits<float>::infinity() } };

    for (const auto& [name, value] : badSamples)
    {
        // Each bad file is the loop with only that one sample changed.
        auto bad = loop;
        bad.setSample (0, badPosition, value);
        writeWav (folder.path (juce::String (name) + ".wav"), bad, demoLoopSampleRate);
    }

    // Both modes, independent layers on ("1") and off ("0"), must recover.
    for (const auto* layerMode : { "1", "0" })
    {
        const auto render = [&] (const juce::String& input)
        {
            const auto result = runHost ({ "render", pluginPath(), "--in", folder.path (input + ".wav"), "--out",
                                           folder.path ("out.wav"), "--set", juce::String ("layerMode=") + layerMode });
            EXPECT_EQ (result.exitCode, 0) << result.output;
            return readWav (folder.path ("out.wav"));
        };

        const auto clean = render ("clean");
        ASSERT_EQ (clean.getNumSamples(), loop.getNumSamples());

        for (const auto& [name, value] : badSamples)
        {
            const auto output = render (name);
            ASSERT_EQ (output.getNumSamples(), loop.getNumSamples()) << name;
            EXPECT_EQ (firstNonFinite (output), -1) << name << ", layerMode " << layerMode;

            // Levels are compared only from a tenth of a second after the bad sample, giving the
            // processing time to settle. Agreement within 0.5 dB with the unaltered loop's render
            // counts as the sound coming back.
            const auto later = badPosition + (int) (0.1 * demoLoopSampleRate);
            EXPECT_NEAR (levelDb (output, later), levelDb (clean, later), 0.5f) << name << ", layerMode " << layerMode;
        }
    }
}
