#include "StateFixture.h"

namespace
{
/** A state saved by an earlier build: every parameter moved, both A/B slots filled with slot B
    active, one-shots on layers 2 and 3, and window properties. */
juce::MemoryBlock storedState()
{
    juce::MemoryBlock block;
    juce::File (VELUNDER_SOURCE_DIR "/tests/processor_state/fixtures/state-with-slots-and-one-shots.bin").loadFileAsData (block);
    return block;
}
} // namespace

using StoredState = StateFixture;

TEST_F (StoredState, AStateFromAnEarlierBuildRestoresAndSavesAgainByteForByte)
{
    const auto stored = storedState();
    ASSERT_GT (stored.getSize(), 1000u);

    restore (processor, stored);

    EXPECT_EQ (processor.getActiveAbSlot(), 1);
    EXPECT_FLOAT_EQ (plain (processor, "shadow"), 12.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l3tex"), 100.0f);
    EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[0].load(), nullptr);
    EXPECT_NE (ProcessorTestAccess::userSamples (processor)[1].load(), nullptr);
    EXPECT_NE (ProcessorTestAccess::userSamples (processor)[2].load(), nullptr);
    EXPECT_EQ (processor.getUserSampleName (2), "Shaker");

    const auto saved = save (processor);
    EXPECT_EQ (saved.getSize(), stored.getSize());
    EXPECT_TRUE (saved == stored) << xmlTextOf (saved).substring (0, 400);
}
