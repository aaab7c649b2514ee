#include "OneShotFixture.h"

#include <atomic>
#include <thread>

using OneShotThreading = OneShotFixture;

// The message thread imports, restores and frees one-shots while the audio thread plays them.
// Run under ThreadSanitizer or AddressSanitizer, a one-shot freed while a block reads it shows up.
TEST_F (OneShotThreading, ReplacingOneShotsWhileAudioRunsIsSafe)
{
    const juce::File files[] {
        writeAudio ("a.wav", Format::wav, 48000.0, 2, 6000, sine (0.8f, 0.02f)),
        writeAudio ("b.flac", Format::flac, 44100.0, 1, 3000, sine (0.6f, 0.05f)),
        writeAudio ("c.aiff", Format::aiff, 96000.0, 2, 9000, sine (0.9f, 0.01f)),
    };

    for (int layer = 0; layer < 3; ++layer)
        ASSERT_EQ (processor.importUserOneShot (layer, files[layer]), "");

    setPlain (processor, "threshold", -50.0f);
    // Only the layers reach the output, so sound there means one-shots were played.
    setPlain (processor, "delta", 1.0f);
    juce::MemoryBlock withOneShots;
    processor.getStateInformation (withOneShots);

    constexpr int blockSize = 64;
    processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> allFinite { true };
    std::atomic<float> loudest { 0.0f };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            buffer.clear();

            // A hit every few blocks keeps the layers triggering their one-shots.
            if (blocks.load() % 2 == 0)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, 0, 0.9f);

            processor.processBlock (buffer, midi);
            const auto magnitude = buffer.getMagnitude (0, blockSize);
            allFinite = allFinite.load() && std::isfinite (magnitude);
            loudest = std::max (loudest.load(), magnitude);
            ++blocks;
        } });

    std::vector<UserSample> copies;

    for (auto& slot : ProcessorTestAccess::userSamples (processor))
        copies.push_back (*slot.load());

    for (int round = 0; round < 3000; ++round)
    {
        // Mostly quick replacements, so that frees come often; now and then the full paths.
        ProcessorTestAccess::installUserSample (processor, round % 3, std::make_unique<UserSample> (copies[(size_t) ((round + 1) % 3)]));

        if (round % 100 == 10)
        {
            EXPECT_EQ (processor.importUserOneShot (round % 3, files[(round + 2) % 3]), "");
        }

        if (round % 100 == 40)
            processor.setStateInformation (withOneShots.getData(), (int) withOneShots.getSize());

        if (round % 100 == 70)
            processor.selectAbSlot (1 - processor.getActiveAbSlot());

        if (round % 100 == 90)
            ProcessorTestAccess::restoreUserSamples (processor, juce::ValueTree ("PARAMS"));

        std::vector<float> thumbnail (256);
        processor.userSampleThumbnail (round % 3, thumbnail.data(), 256);
        processor.collectRetiredUserSamples();
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (allFinite.load());
    EXPECT_GT (loudest.load(), 0.01f);

    processor.collectRetiredUserSamples();
    size_t installed = 0;

    for (auto& slot : ProcessorTestAccess::userSamples (processor))
        installed += slot.load() != nullptr ? 1u : 0u;

    EXPECT_EQ (ProcessorTestAccess::ownedUserSamples (processor).size(), installed);
}
