/*
 * Tests the stored form of user one-shots. Samples are imported, sent through getStateInformation
 * into a second processor, and compared there by text, rate and frames. The tests also pin the
 * block's byte layout and base64 text, the largest block, the waveform thumbnail's binning and
 * normalisation, the name fallback and the per-layer generation counter.
 */
#include "OneShotFixture.h"

using OneShotStorage = OneShotFixture;

// Only layers 0 and 2 are filled, so the restored copy must leave layer 1 empty.
TEST_F (OneShotStorage, SurvivesAStateRoundTripByteForByte)
{
    ASSERT_EQ (processor.importUserOneShot (0, writeAudio ("a.aiff", Format::aiff, 96000.0, 2, 7000, sine (0.9f))), "");
    ASSERT_EQ (processor.importUserOneShot (2, writeAudio ("c.ogg", Format::ogg, 44100.0, 1, 3000, sine (0.2f))), "");

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    VelunderProcessor copy;
    copy.setStateInformation (state.getData(), (int) state.getSize());

    for (int layer : { 0, 2 })
    {
        const auto property = "sample" + juce::String (layer);
        const auto text = processor.getParameterTree().state.getProperty (property).toString();
        EXPECT_EQ (copy.getParameterTree().state.getProperty (property).toString(), text);

        const auto* original = ProcessorTestAccess::userSamples (processor)[(size_t) layer].load();
        const auto* restored = ProcessorTestAccess::userSamples (copy)[(size_t) layer].load();
        ASSERT_NE (restored, nullptr);
        EXPECT_EQ (restored->sampleRate, original->sampleRate);
        EXPECT_EQ (restored->channels, original->channels);
        // Re-encoding the restored sample reproduces the stored text exactly, so the round trip
        // loses nothing.
        EXPECT_EQ (UserSampleBlock::encode (*restored), text);
        EXPECT_EQ (copy.getUserSampleName (layer), processor.getUserSampleName (layer));
    }

    EXPECT_EQ (ProcessorTestAccess::userSamples (copy)[1].load(), nullptr);
}

TEST_F (OneShotStorage, TheLongestOneShotFitsTheStoredForm)
{
    // 960000 frames at 192 kHz is exactly five seconds, the longest length accepted. Mono is
    // stored as two channels: 16 + 8 × 960000 = 7680016 bytes.
    ASSERT_EQ (processor.importUserOneShot (1, writeAudio ("long.wav", Format::wav, 192000.0, 1, 960000, sine (0.5f))), "");
    EXPECT_EQ (storedBlockBytes (processor, 1), 7680016);
    // The text is the prefix "7680016." (8 characters) followed by 7680016 × 4 / 3, rounded up to
    // 10240022 base64 characters, for 10240030 in all.
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("sample1").toString().length(), 10240030);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    VelunderProcessor copy;
    copy.setStateInformation (state.getData(), (int) state.getSize());

    ASSERT_NE (ProcessorTestAccess::userSamples (copy)[1].load(), nullptr);
    EXPECT_EQ (ProcessorTestAccess::userSamples (copy)[1].load()->channels, ProcessorTestAccess::userSamples (processor)[1].load()->channels);
}

TEST_F (OneShotStorage, BlockTextIsTheFrameworksBase64Form)
{
    UserSample sample;
    sample.sampleRate = 48000.0;
    sample.channels[0] = { 0.0f, 0.25f };
    sample.channels[1] = { -0.5f, 0.0f };

    juce::MemoryOutputStream bytes;
    // The expected bytes are two ints and a double (16 bytes), then all of channel 0 followed by
    // all of channel 1; the second int written is 2.
    bytes.writeInt (0x564C5331);
    bytes.writeInt (2);
    bytes.writeDouble (48000.0);

    for (auto v : { 0.0f, 0.25f, -0.5f, 0.0f })
        bytes.writeFloat (v);

    const auto text = UserSampleBlock::encode (sample);
    EXPECT_EQ (text, bytes.getMemoryBlock().toBase64Encoding());
    // 16 header bytes plus 4 floats of 4 bytes make 32, hence the prefix "32.".
    EXPECT_TRUE (text.startsWith ("32."));

    const auto decoded = UserSampleBlock::decode (text);
    ASSERT_NE (decoded, nullptr);
    EXPECT_EQ (decoded->channels, sample.channels);
    EXPECT_EQ (decoded->sampleRate, 48000.0);

    // The framework's own example: the three bytes of "abc".
    EXPECT_EQ (juce::MemoryBlock ("abc", 3).toBase64Encoding(), "3.gI1X");
}

TEST_F (OneShotStorage, ThumbnailShowsChannel0NormalisedWithEmptyRangesAtZero)
{
    auto sample = std::make_unique<UserSample>();
    sample->sampleRate = 48000.0;

    for (int i = 0; i < 1000; ++i)
    {
        sample->channels[0].push_back (0.4f * std::sin (0.05f * (float) i));
        sample->channels[1].push_back (0.9f);
    }

    const auto frames = sample->channels[0];
    // Installed directly, bypassing import, so no scaling or fades alter the frames.
    ProcessorTestAccess::installUserSample (processor, 1, std::move (sample));

    // Every entry is prefilled with 7 so that any entry the thumbnail leaves unwritten fails the
    // checks.
    std::vector<float> out (2048, 7.0f);
    processor.userSampleThumbnail (1, out.data(), 2048);

    float largest = 0.0f;

    for (auto v : frames)
        largest = std::max (largest, std::abs (v));

    std::vector<float> filled;

    for (int i = 0; i < 2048; ++i)
    {
        // Entry i covers frames [i·1000/2048, (i+1)·1000/2048); with more entries than frames some
        // ranges are empty. For example, i = 0 and i = 1 both give 0 to 0, while i = 2 gives frame
        // 0.
        const auto from = (juce::int64) i * 1000 / 2048;
        const auto to = (juce::int64) (i + 1) * 1000 / 2048;

        if (from == to)
            EXPECT_EQ (out[(size_t) i], 0.0f) << i;
        else
            filled.push_back (out[(size_t) i]);
    }

    // Each of the 1000 frames lands in exactly one non-empty range.
    ASSERT_EQ (filled.size(), 1000u);

    for (size_t k = 0; k < filled.size(); ++k)
        ASSERT_FLOAT_EQ (filled[k], frames[k] / largest) << k;

    // Ranges of 100 frames: each entry keeps the sign of its extreme, and the largest has magnitude 1.
    std::vector<float> coarse (10);
    // Ten entries over 1000 frames give ranges of 100 frames each.
    processor.userSampleThumbnail (1, coarse.data(), 10);
    float coarseLargest = 0.0f;

    for (int i = 0; i < 10; ++i)
    {
        const auto extreme = *std::max_element (frames.begin() + i * 100, frames.begin() + (i + 1) * 100,
                                                [] (float a, float b)
                                                { return std::abs (a) < std::abs (b); });
        EXPECT_FLOAT_EQ (coarse[(size_t) i], extreme / largest) << i;
        coarseLargest = std::max (coarseLargest, std::abs (coarse[(size_t) i]));
    }

    EXPECT_FLOAT_EQ (coarseLargest, 1.0f);

    // Layers 0 and 2 hold no sample, and 3 and −1 lie outside the three layers; each must give all
    // zeros.
    for (int layer : { 0, 2, 3, -1 })
    {
        std::vector<float> none (16, 7.0f);
        processor.userSampleThumbnail (layer, none.data(), 16);
        EXPECT_EQ (none, std::vector<float> (16, 0.0f)) << layer;
    }
}

TEST_F (OneShotStorage, UserSampleNameFallsBackForAbsentNamesAndOtherLayers)
{
    EXPECT_EQ (processor.getUserSampleName (0), "User one-shot");
    processor.getParameterTree().state.setProperty ("sample2Name", "Rim", nullptr);
    // Setting sample3Name must not make layer 3 valid; out-of-range layers still get the default
    // name.
    processor.getParameterTree().state.setProperty ("sample3Name", "Not a layer", nullptr);

    EXPECT_EQ (processor.getUserSampleName (2), "Rim");
    EXPECT_EQ (processor.getUserSampleName (3), "User one-shot");
    EXPECT_EQ (processor.getUserSampleName (-1), "User one-shot");
}

TEST_F (OneShotStorage, EveryInstallChangesOnlyItsLayersGeneration)
{
    const auto generations = [this]
    {
        return std::array<juce::uint32, 3> { processor.getUserSampleGeneration (0), processor.getUserSampleGeneration (1),
                                             processor.getUserSampleGeneration (2) };
    };

    auto seen = generations();
    ASSERT_EQ (processor.importUserOneShot (1, writeAudio ("a.wav", Format::wav, 48000.0, 1, 800, sine (0.5f))), "");
    auto now = generations();
    EXPECT_NE (now[1], seen[1]);
    EXPECT_EQ (now[0], seen[0]);
    EXPECT_EQ (now[2], seen[2]);

    // A replacement freed in between may get the old one's address: the generation still moves.
    seen = now;
    // Freeing the retired sample lets the next allocation reuse its address, so only the
    // generation count can reveal the change.
    processor.collectRetiredUserSamples();
    ProcessorTestAccess::installUserSample (processor, 1, std::make_unique<UserSample>());
    now = generations();
    EXPECT_NE (now[1], seen[1]);

    seen = now;
    ProcessorTestAccess::installUserSample (processor, 1, nullptr);
    EXPECT_NE (generations()[1], seen[1]) << "removing a one-shot is a change too";
    // Layer 3 is outside the three layers and reports generation 0.
    EXPECT_EQ (processor.getUserSampleGeneration (3), 0u);
}
