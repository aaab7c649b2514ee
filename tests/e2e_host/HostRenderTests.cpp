// Rendering through the built VST3: reported latency, bypass timing and the host's error handling.
#include "HostRunner.h"

#include <gtest/gtest.h>

using namespace hostrunner;

namespace
{
/** The latency the host reported in its figures line, or -1. */
int reportedLatency (const juce::String& output)
{
    // Takes the integer right after the first "latency " in the host's output. getIntValue stops
    // at the first non-digit, and -1 is returned when the word is missing.
    const auto afterWord = output.fromFirstOccurrenceOf ("latency ", false, false);
    return afterWord.isEmpty() ? -1 : afterWord.getIntValue();
}

int firstNonZeroSample (const juce::AudioBuffer<float>& audio, int channel)
{
    // Compares exactly with zero, so any residue before the impulse counts as the first sample.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (audio.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}

juce::AudioBuffer<float> impulse (int channels, int length, int position)
{
    juce::AudioBuffer<float> audio (channels, length);
    // AudioBuffer storage is not initialised on construction, so it is cleared before the impulse
    // goes in.
    audio.clear();
    for (int c = 0; c < channels; ++c)
        audio.setSample (c, position, 0.5f);
    return audio;
}
} // namespace

TEST (HostRender, ReportsTheLookAheadAsLatencyWhileTheLimiterIsOn)
{
    TemporaryFolder folder;
    // The same 48 kHz file serves every case, and only the --rate argument changes.
    writeWav (folder.path ("in.wav"), impulse (2, 4800, 100), 48000.0);

    // Each expected figure is 5 ms of look-ahead at that rate: 48000 × 0.005 = 240, 96000 gives
    // 480, 192000 gives 960. At 44100 the product is 220.5 and the report must be 221.
    const std::pair<const char*, int> cases[] = { { "44100", 221 }, { "48000", 240 }, { "96000", 480 }, { "192000", 960 } };
    for (const auto& [rate, latency] : cases)
    {
        const auto on = runHost ({ "render", pluginPath(), "--in", folder.path ("in.wav"), "--out", folder.path ("out.wav"),
                                   "--rate", rate, "--set", "limitOn=1" });
        ASSERT_EQ (on.exitCode, 0) << on.output;
        EXPECT_EQ (reportedLatency (on.output), latency) << rate;

        const auto off = runHost ({ "render", pluginPath(), "--in", folder.path ("in.wav"), "--out", folder.path ("out.wav"),
                                    "--rate", rate, "--set", "limitOn=0" });
        ASSERT_EQ (off.exitCode, 0) << off.output;
        // With limitOn=0 the report must drop to zero at the same rate.
        EXPECT_EQ (reportedLatency (off.output), 0) << rate;
    }
}

TEST (HostRender, BypassDelaysTheInputByTheReportedLatency)
{
    TemporaryFolder folder;
    constexpr int position = 1000;
    writeWav (folder.path ("in.wav"), impulse (2, 9600, position), 48000.0);

    // With the limiter on, the bypassed signal must be delayed by 240 samples, matching the 48 kHz
    // case above. With it off there must be no delay.
    for (const auto& [limiter, delay] : { std::pair { "1", 240 }, std::pair { "0", 0 } })
    {
        const auto result = runHost ({ "render", pluginPath(), "--in", folder.path ("in.wav"), "--out", folder.path ("out.wav"),
                                       "--set", juce::String ("limitOn=") + limiter, "--set", "Bypass=1", "--block", "256" });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto output = readWav (folder.path ("out.wav"));
        ASSERT_EQ (output.getNumChannels(), 2);
        for (int c = 0; c < 2; ++c)
        {
            // The first non-zero output sample must be the impulse moved by exactly the delay, for
            // example 1000 + 240 = 1240.
            EXPECT_EQ (firstNonZeroSample (output, c), position + delay) << "limiter " << limiter;
            // The impulse must also arrive at its original level.
            EXPECT_FLOAT_EQ (output.getSample (c, position + delay), 0.5f);
        }
    }
}

TEST (HostRender, RendersMonoFilesOnAMonoBus)
{
    TemporaryFolder folder;
    writeWav (folder.path ("in.wav"), impulse (1, 4800, 10), 48000.0);

    const auto result = runHost ({ "render", pluginPath(), "--in", folder.path ("in.wav"), "--out", folder.path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // A mono file must come out mono rather than widened to stereo.
    EXPECT_EQ (readWav (folder.path ("out.wav")).getNumChannels(), 1);
}

TEST (HostRender, FailsWithOneClearLineOnBadInput)
{
    TemporaryFolder folder;
    writeWav (folder.path ("in.wav"), impulse (2, 480, 10), 48000.0);
    juce::File (folder.path ("not-audio.wav")).replaceWithText ("this is not audio");
    juce::File (folder.path ("not-a-plugin.vst3")).replaceWithText ("nor is this a plug-in");

    struct Case { const char* what; juce::StringArray arguments; const char* message; };
    // Each case pairs a failing command with a fragment its error message must contain.
    const Case cases[] = {
        { "missing plug-in", { "render", folder.path ("absent.vst3"), "--in", folder.path ("in.wav"), "--out", folder.path ("o.wav") }, "plug-in not found" },
        { "not a plug-in", { "render", folder.path ("not-a-plugin.vst3"), "--in", folder.path ("in.wav"), "--out", folder.path ("o.wav") }, "VST3" },
        { "missing input", { "render", pluginPath(), "--in", folder.path ("absent.wav"), "--out", folder.path ("o.wav") }, "cannot read input" },
        { "unreadable input", { "render", pluginPath(), "--in", folder.path ("not-audio.wav"), "--out", folder.path ("o.wav") }, "cannot read input" },
        { "missing state", { "render", pluginPath(), "--in", folder.path ("in.wav"), "--out", folder.path ("o.wav"), "--state-in", folder.path ("absent.state") }, "cannot read state" },
        { "unknown parameter", { "render", pluginPath(), "--in", folder.path ("in.wav"), "--out", folder.path ("o.wav"), "--set", "nonsense=1" }, "unknown parameter" },
        { "missing plug-in for info", { "info", folder.path ("absent.vst3") }, "plug-in not found" },
    };

    for (const auto& c : cases)
    {
        const auto result = runHost (c.arguments);
        // Every one of these failures must exit with code 2.
        EXPECT_EQ (result.exitCode, 2) << c.what;
        EXPECT_TRUE (result.output.contains (c.message)) << c.what << ": " << result.output;
        // After trimming, the output must be a single line, so nothing follows the error message.
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trim()).size(), 1) << c.what << ": " << result.output;
    }
}
