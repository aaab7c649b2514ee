// The demo drum loop rendered through the built VST3 with the start-up program, as a user would hear it.
#include "DemoLoop.h"
#include "FiniteAudio.h"
#include "HostRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace hostrunner;

namespace
{
constexpr int beatLength = (int) (demoLoopSampleRate / 2.0);   // the loop is 120 BPM

class DemoRender : public ::testing::Test
{
protected:
    void SetUp() override { writeWav (folder.path ("demo.wav"), makeDemoLoop(), demoLoopSampleRate); }

    juce::AudioBuffer<float> render (const juce::StringArray& settings)
    {
        juce::StringArray arguments { "render", pluginPath(), "--in", folder.path ("demo.wav"), "--out", folder.path ("out.wav") };
        for (const auto& setting : settings)
            arguments.addArray ({ "--set", setting });

        const auto result = runHost (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return readWav (folder.path ("out.wav"));
    }

    TemporaryFolder folder;
};
} // namespace

TEST_F (DemoRender, TheShadowJumpsUpAtTheKicks)
{
    // Delta solos the shadow, so what is left is only what the layers play. The start-up program
    // answers the loop's strongest hits, its kicks: the shadow's sharpest rises follow them.
    const auto shadow = render ({ "delta=1" });
    ASSERT_EQ (shadow.getNumSamples(), makeDemoLoop().getNumSamples());
    ASSERT_TRUE (allFinite (shadow));

    constexpr int window = 240;   // 5 ms
    std::vector<float> envelope;
    for (int start = 0; start + window <= shadow.getNumSamples(); start += window)
        envelope.push_back (shadow.getMagnitude (0, start, window));

    std::vector<std::pair<float, int>> rises;   // (rise, sample position)
    for (size_t k = 1; k < envelope.size(); ++k)
        rises.push_back ({ envelope[k] - envelope[k - 1], (int) k * window });
    std::sort (rises.rbegin(), rises.rend());

    const int kicks[] = { 0, 2 * beatLength, 4 * beatLength, 5 * beatLength + beatLength / 2, 6 * beatLength };
    const auto followsAKick = [&] (int position) {
        return std::any_of (std::begin (kicks), std::end (kicks), [position] (int kick) {
            return position >= kick && position < kick + (int) (0.1 * demoLoopSampleRate);
        });
    };

    for (size_t i = 0; i < 8; ++i)
        EXPECT_TRUE (followsAKick (rises[i].second)) << "rise of " << rises[i].first << " at sample " << rises[i].second;

    for (const auto kick : kicks)
        EXPECT_TRUE (std::any_of (rises.begin(), rises.begin() + 12, [kick] (const auto& rise) {
            return rise.second >= kick && rise.second < kick + (int) (0.1 * demoLoopSampleRate);
        })) << "no strong rise after the kick at " << kick;
}

TEST_F (DemoRender, OutputIsAudibleFiniteAndUnderTheLimiterCeiling)
{
    const auto output = render ({ "limitOn=1", "limitCeil=-1" });
    ASSERT_TRUE (allFinite (output));

    const auto peak = output.getMagnitude (0, output.getNumSamples());
    EXPECT_GT (juce::Decibels::gainToDecibels (peak), -30.0f);
    EXPECT_LE (peak, juce::Decibels::decibelsToGain (-1.0f) * 1.0001f);
}
