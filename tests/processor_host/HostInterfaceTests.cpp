// The processor's host-facing behaviour in-process: programs, buses, latency updates and bypass.
#include "ProcessorFixture.h"

namespace
{
class HostInterface : public ProcessorFixture
{
protected:
    // Runs the message loop on the calling thread for the given time, so work the processor posts
    // to the message thread can happen.
    static void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
};

// One input bus and one output bus, the shape of a layout a host proposes.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST_F (HostInterface, ANewInstanceIsOnProgramOneWithNoUndoHistory)
{
    processor.getParameterTree().copyState();
    // A new instance starts on program 1, while program 0 is INIT.
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_FALSE (processor.getEditHistory().canUndo());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 30.0);
    EXPECT_EQ (processor.getName(), "Velunder");
}

TEST_F (HostInterface, ProgramNamesOutsideTheListAreEmpty)
{
    // Valid programs are 0..75; index 76 and -1 must give empty names instead of failing.
    EXPECT_EQ (processor.getNumPrograms(), 76);
    EXPECT_EQ (processor.getProgramName (0), "INIT");
    EXPECT_TRUE (processor.getProgramName (75).isNotEmpty());
    EXPECT_TRUE (processor.getProgramName (76).isEmpty());
    EXPECT_TRUE (processor.getProgramName (-1).isEmpty());
}

TEST_F (HostInterface, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool supported;
    };
    // Only matched mono or matched stereo is accepted; mismatched, surround and disabled-input
    // layouts are refused.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (layoutOf (c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F (HostInterface, LatencyFollowsTheLimiterAtEachRate)
{
    // The latency is 5 ms at each rate: 48000 × 0.005 = 240, and 44100 × 0.005 = 220.5, which
    // reports as 221.
    const std::pair<double, int> cases[] = { { 44100.0, 221 }, { 48000.0, 240 }, { 96000.0, 480 }, { 192000.0, 960 } };

    for (const auto& [rate, latency] : cases)
    {
        setPlain ("limitOn", 1.0f);
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), latency) << rate;

        // Switching the limiter off and preparing again brings the latency back to zero.
        setPlain ("limitOn", 0.0f);
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), 0) << rate;
    }
}

TEST_F (HostInterface, LimiterChangesReachTheLatencyOnTheMessageThreadOnly)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    ASSERT_EQ (processor.getLatencySamples(), 0);

    // As host automation would, from a thread that is not the message thread.
    std::thread automation ([this]
                            { setPlain ("limitOn", 1.0f); });
    // join finishes the parameter change before the check, so a latency still at zero shows that
    // the change did not apply on that thread.
    automation.join();
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // Running the message loop applies the pending latency update: 240 is 5 ms at 48 kHz.
    pumpMessages (300);
    EXPECT_EQ (processor.getLatencySamples(), 240);
}

TEST_F (HostInterface, BypassDelaysAudioByTheReportedLatency)
{
    setPlain ("limitOn", 1.0f);
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    processor.prepareToPlay (48000.0, 64);
    ASSERT_EQ (processor.getLatencySamples(), 240);

    // The blocks are 64 samples long, so the 240-sample delay spans several blocks, and 10 blocks
    // (640 samples) are enough to see the impulse emerge.
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    std::vector<float> output;

    for (int b = 0; b < 10; ++b)
    {
        block.clear();
        // A single unit impulse at sample 5 of the first block, on both channels.
        if (b == 0)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, 5, 1.0f);

        processor.processBlockBypassed (block, midi);
        for (int i = 0; i < 64; ++i)
        {
            EXPECT_EQ (block.getSample (0, i), block.getSample (1, i));
            output.push_back (block.getSample (0, i));
        }
    }

    const auto peak = std::max_element (output.begin(), output.end());
    // The impulse leaves at its input position plus the latency, 5 + 240 = 245, which is block 3
    // at offset 53.
    EXPECT_EQ (peak - output.begin(), 5 + 240);
    EXPECT_EQ (*peak, 1.0f);
    // Every other sample must be exactly zero: the impulse passes at unit gain and is not smeared.
    EXPECT_EQ (std::count (output.begin(), output.end(), 0.0f), (long) output.size() - 1);
}
