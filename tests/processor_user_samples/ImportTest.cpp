/*
 * Exercises importUserOneShot from end to end. A parameterised table writes files in several
 * formats, rates, lengths and levels through OneShotFixture, then checks either the returned
 * message or the sample installed on layer index 1. Further tests trace the exact gain and fade
 * applied to every frame, and check that a refused import leaves parameters, the state tree, the
 * undo history and every sample slot as they were. The last group checks that a successful import
 * switches the layer's parameters as a single undo step, and that a replaced sample is freed only
 * once no audio block is marked busy.
 */
#include "OneShotFixture.h"

#include <algorithm>

namespace
{
// Messages that importUserOneShot is expected to return; in the table an empty message means the
// import must succeed.
constexpr const char* unreadable = "Cannot read this audio file (WAV / AIFF / FLAC)";
constexpr const char* unsupported = "Unsupported audio rate or empty file";
// The table puts the limit exactly at five seconds: at 8 kHz, 40000 frames are accepted and 40001
// are refused.
constexpr const char* tooLong = "Choose a one-shot of 5 seconds or shorter";
constexpr const char* silent = "The one-shot is silent or contains invalid samples";

// One row of the table: the file is written with these settings, and the row's name becomes the
// test's suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct ImportCase
{
    const char* name;
    const char* fileName;
    // An index into OneShotFixture::Format, cast back to Format when the file is written.
    int format;
    double sampleRate;
    int channels;
    // Frames per channel; the rows show that 0 and 1 frames are refused as unsupported while 2
    // frames are accepted.
    int frames;
    // The peak handed to sine(); 0 and 5e-8 are both refused as silent.
    float peak;
    const char* message;
};

// Formats by index into OneShotFixture::Format: 0 wav, 1 float wav, 2 aiff, 3 flac, 4 ogg.
const ImportCase importCases[] {
    { "wavMono44k", "kick.wav", 0, 44100.0, 1, 1000, 0.3f, "" },
    { "wavStereo8k", "low.wav", 0, 8000.0, 2, 3000, 0.8f, "" },
    { "wavStereo192k", "high.wav", 0, 192000.0, 2, 20000, 0.5f, "" },
    { "aiffMono8k", "tom.aiff", 2, 8000.0, 1, 1500, 0.5f, "" },
    { "aiffStereo192k", "hat.aif", 2, 192000.0, 2, 9000, 0.9f, "" },
    { "flacMono192k", "snare.flac", 3, 192000.0, 1, 5000, 0.4f, "" },
    { "flacStereo8k", "clap.flac", 3, 8000.0, 2, 2500, 0.7f, "" },
    { "oggMono44k", "perc.ogg", 4, 44100.0, 1, 4410, 0.5f, "" },
    { "oggStereo8k", "rim.ogg", 4, 8000.0, 2, 4000, 0.5f, "" },
    { "oggStereo192k", "tick.ogg", 4, 192000.0, 2, 19200, 0.5f, "" },
    { "exactlyFiveSeconds", "five.wav", 0, 8000.0, 1, 40000, 0.5f, "" },
    { "oneFrameOverFiveSeconds", "long.wav", 0, 8000.0, 1, 40001, 0.5f, tooLong },
    { "muchLongerAt44k", "loop.flac", 3, 44100.0, 2, 44100 * 8, 0.5f, tooLong },
    { "twoFrames", "two.wav", 1, 48000.0, 1, 2, 0.5f, "" },
    { "oneFrame", "one.wav", 0, 48000.0, 2, 1, 0.5f, unsupported },
    { "noFrames", "none.wav", 0, 48000.0, 2, 0, 0.5f, unsupported },
    { "rate7000", "slow.wav", 0, 7000.0, 1, 1000, 0.5f, unsupported },
    { "rate200k", "fast.wav", 0, 200000.0, 1, 1000, 0.5f, unsupported },
    { "silent", "quiet.wav", 1, 48000.0, 2, 1000, 0.0f, silent },
    { "belowTheSilenceLevel", "faint.wav", 1, 48000.0, 2, 1000, 5.0e-8f, silent },
};

// Gives each ImportCase row its own run of GivesTheResultForTheFile.
class Import : public OneShotFixture,
               public ::testing::WithParamInterface<ImportCase>
{
};
} // namespace

TEST_P (Import, GivesTheResultForTheFile)
{
    const auto& c = GetParam();
    // sine(c.peak) offsets the phase by 0.7 per channel, so a stereo file has channels that
    // differ, which the check at the end relies on.
    const auto file = writeAudio (c.fileName, (Format) c.format, c.sampleRate, c.channels, c.frames, sine (c.peak));
    // writeAudio returns an empty File when the writer rejects the settings, so such a row fails
    // here rather than testing a file that was never written.
    ASSERT_TRUE (file.existsAsFile()) << "this writer cannot write the file";

    // Layer index 1 is stored under the "sample1" property and drives the "l2" parameters, as the
    // effects test below shows.
    EXPECT_EQ (processor.importUserOneShot (1, file), c.message);

    const auto* sample = ProcessorTestAccess::userSamples (processor)[1].load();

    // A refused file must install no sample and leave no stored block in the tree.
    if (juce::String (c.message).isNotEmpty())
    {
        EXPECT_EQ (sample, nullptr);
        EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("sample1"));
        return;
    }

    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->sampleRate, c.sampleRate);
    // Both channel vectors hold every frame even for mono files; the mono case is compared at the
    // end.
    ASSERT_EQ (sample->channels[0].size(), (size_t) c.frames);
    ASSERT_EQ (sample->channels[1].size(), (size_t) c.frames);
    // The stored block takes 16 bytes plus 8 per frame (two float channels); for 1000 frames that
    // is 16 + 8000 = 8016.
    EXPECT_EQ (storedBlockBytes (processor, 1), 16 + 8 * c.frames);
    EXPECT_EQ (processor.getUserSampleName (1), file.getFileNameWithoutExtension());

    float peak = 0.0f;

    for (const auto& channel : sample->channels)
    {
        // The fades bring the first and last frame of each channel to exactly zero.
        EXPECT_EQ (channel.front(), 0.0f);
        EXPECT_EQ (channel.back(), 0.0f);

        for (auto v : channel)
            peak = std::max (peak, std::abs (v));
    }

    // A loud file is scaled down to a peak of 0.6; the table's peaks reach 0.9, so this bound also
    // covers rows that were scaled.
    EXPECT_LE (peak, 0.6f + 1.0e-6f);

    // Two frames are both fade ends.
    EXPECT_EQ (peak > 0.25f, c.frames > 2);

    // A mono file is duplicated into both channels; a stereo sine differs between channels because
    // of its per-channel phase.
    if (c.channels == 1)
        EXPECT_EQ (sample->channels[0], sample->channels[1]);
    else
        EXPECT_NE (sample->channels[0], sample->channels[1]);
}

// Names each instance after ImportCase::name, so a failure reports which row failed, for example
// wavMono44k.
INSTANTIATE_TEST_SUITE_P (Files, Import, ::testing::ValuesIn (importCases),
                          [] (const auto& instance)
                          { return std::string (instance.param.name); });

//==============================================================================
using ImportLevels = OneShotFixture;

// The fades last 22 frames at 44.1 kHz and 24 at 48 kHz; both come to about half a millisecond.
TEST_F (ImportLevels, AQuietMonoFileKeepsItsLevelWith22FrameFadesAt44k)
{
    // A peak of 0.3 is below 0.6, so the gain stays 1.
    const auto signal = sine (0.3f, 0.05f);
    const auto file = writeAudio ("quiet.wav", Format::wavFloat, 44100.0, 1, 1000, signal);
    ASSERT_EQ (processor.importUserOneShot (0, file), "");

    const auto* sample = ProcessorTestAccess::userSamples (processor)[0].load();
    ASSERT_NE (sample, nullptr);
    // 16 + 8 × 1000 = 8016 bytes.
    EXPECT_EQ (storedBlockBytes (processor, 0), 8016);

    for (int k = 0; k < 1000; ++k)
    {
        // The fade is min(k, 999 − k) / 22, capped at 1: frame 0 gives 0, frame 11 gives 0.5,
        // frames 22 to 977 give 1, and frame 999 gives 0.
        const auto fade = std::min ((float) std::min (k, 999 - k) / 22.0f, 1.0f);
        // Compared with ASSERT_EQ rather than a tolerance, so the result must match gain × signal
        // × fade bit for bit.
        ASSERT_EQ (sample->channels[0][(size_t) k], 1.0f * signal (0, k) * fade) << k;
    }

    EXPECT_EQ (sample->channels[0], sample->channels[1]);
    // Frame 21 still carries a fade of 21/22, while frame 22 is the first frame left unchanged.
    EXPECT_NE (sample->channels[0][21], signal (0, 21));
    EXPECT_EQ (sample->channels[0][22], signal (0, 22));
}

TEST_F (ImportLevels, ALoudStereoFileIsScaledToAPeakOf06With24FrameFadesAt48k)
{
    // The peak sits on channel 1 at frame 500, where no fade applies.
    const Signal signal = [] (int channel, int frame)
    { return frame == 500 && channel == 1 ? -1.2f : 0.4f * std::sin (0.01f * (float) frame); };
    // A float WAV keeps the −1.2 sample above full scale instead of clipping it.
    const auto file = writeAudio ("loud.wav", Format::wavFloat, 48000.0, 2, 2000, signal);
    ASSERT_EQ (processor.importUserOneShot (2, file), "");

    const auto* sample = ProcessorTestAccess::userSamples (processor)[2].load();
    ASSERT_NE (sample, nullptr);
    // The gain is min(0.6 / peak, 1): here 0.6 / 1.2 = 0.5. A peak below 0.6 would give a gain of
    // 1.
    const auto gain = std::min (0.6f / 1.2f, 1.0f);

    for (int c = 0; c < 2; ++c)
    {
        for (int k = 0; k < 2000; ++k)
        {
            // A 24-frame fade at 48 kHz; frame 500 lies far from both ends, so its fade is 1.
            const auto fade = std::min ((float) std::min (k, 1999 - k) / 24.0f, 1.0f);
            ASSERT_EQ (sample->channels[(size_t) c][(size_t) k], gain * signal (c, k) * fade) << c << " " << k;
        }
    }

    // −1.2 × 0.5 = −0.6, and the scaling keeps the sign.
    EXPECT_FLOAT_EQ (sample->channels[1][500], -0.6f);
}

//==============================================================================
namespace
{
// Runs each refused import between a snapshot and a comparison of everything an import could
// touch.
class ImportFailure : public OneShotFixture
{
protected:
    /** Imports and checks that nothing at all changed. */
    void expectRefused (int layer, const juce::File& file, const juce::String& message)
    {
        processor.getParameterTree().copyState();
        const auto values = normalisedValues (processor);
        // The XML text covers the whole tree, including the sample block and name properties.
        const auto live = processor.getParameterTree().copyState().toXmlString();
        const auto canUndo = processor.getEditHistory().canUndo();
        // The owned list also keeps retired samples, so its size shows whether anything was
        // allocated or retired.
        const auto owned = ProcessorTestAccess::ownedUserSamples (processor).size();
        // Slots are compared by address, so even reinstalling an identical sample would count as a
        // change.
        const std::array<const UserSample*, 3> slots { ProcessorTestAccess::userSamples (processor)[0].load(), ProcessorTestAccess::userSamples (processor)[1].load(),
                                                       ProcessorTestAccess::userSamples (processor)[2].load() };

        EXPECT_EQ (processor.importUserOneShot (layer, file), message);

        EXPECT_EQ (normalisedValues (processor), values);
        EXPECT_EQ (processor.getParameterTree().copyState().toXmlString(), live);
        EXPECT_EQ (processor.getEditHistory().canUndo(), canUndo);
        EXPECT_EQ (ProcessorTestAccess::ownedUserSamples (processor).size(), owned);

        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[i].load(), slots[i]);
    }
};
} // namespace

// Layers −1 and 3 get the layer message even for a file that does not exist, which shows the layer
// is checked before the file is opened.
TEST_F (ImportFailure, ALayerOutsideTheThreeIsRefusedBeforeTheFileIsRead)
{
    const auto file = writeAudio ("good.wav", Format::wav, 48000.0, 2, 1000, sine (0.5f));

    expectRefused (-1, file, "Choose a layer first");
    expectRefused (3, file, "Choose a layer first");
    expectRefused (3, home.folder().getChildFile ("missing.wav"), "Choose a layer first");
}

TEST_F (ImportFailure, FilesThatAreNotReadableAudioChangeNothing)
{
    // Layer 0 already holds a one-shot, so each refusal must keep an existing sample, not merely
    // an empty slot.
    ASSERT_EQ (processor.importUserOneShot (0, writeAudio ("keep.wav", Format::wav, 48000.0, 1, 500, sine (0.5f))), "");

    const auto text = home.folder().getChildFile ("notes.wav");
    text.replaceWithText ("RIFF? no, just some text in a file named like audio\n");
    const auto folder = home.folder().getChildFile ("folder.wav");
    folder.createDirectory();
    const auto truncatedHeader = home.folder().getChildFile ("cut.wav");
    truncatedHeader.replaceWithText ("RIFF\x24\x00\x00\x00WAVEfmt ");

    expectRefused (0, home.folder().getChildFile ("missing.wav"), unreadable);
    expectRefused (0, text, unreadable);
    expectRefused (0, folder, unreadable);
    expectRefused (0, truncatedHeader, unreadable);
    // 44100 × 5 + 1 frames is one frame over five seconds.
    expectRefused (1, writeAudio ("too-long.wav", Format::wav, 44100.0, 2, 44100 * 5 + 1, sine (0.5f)), tooLong);
    // A single NaN frame is enough for the whole file to be refused with the silent message.
    expectRefused (2, writeAudio ("nan.wav", Format::wavFloat, 48000.0, 1, 1000, [] (int, int frame)
                                  { return frame == 10 ? std::nanf ("") : 0.5f; }),
                   silent);
    // An infinite value on the last frame of channel 1 is refused in the same way.
    expectRefused (2, writeAudio ("inf.wav", Format::wavFloat, 48000.0, 2, 1000, [] (int channel, int frame)
                                  { return channel == 1 && frame == 999 ? HUGE_VALF : 0.1f; }),
                   silent);
}

//==============================================================================
using ImportEffects = OneShotFixture;

TEST_F (ImportEffects, SwitchesTheLayerToItsOneShotAsOneUndoStep)
{
    // These values differ from what the import sets, so each expectation below shows a real
    // change; clearing the history leaves the import as the only undo step.
    setPlain (processor, "layerMode", 0.0f);
    setPlain (processor, "l2oct", 1.0f);
    setPlain (processor, "l2on", 0.0f);
    setPlain (processor, "l2track", 1.0f);
    processor.getEditHistory().clear();

    const auto file = writeAudio ("Dark Kick.flac", Format::flac, 48000.0, 2, 4000, sine (0.5f));
    juce::String error;
    // Wrapping the import in beginCommand and endCommand groups all of its parameter changes into
    // one step, so a single undo reverts them all.
    processor.getEditHistory().beginCommand();
    error = processor.importUserOneShot (1, file);
    processor.getEditHistory().endCommand();
    ASSERT_EQ (error, "");

    EXPECT_FLOAT_EQ (plain (processor, "layerMode"), 1.0f);
    // With l2oct set to 1 before the import, the import sets transpose to 12 and oct to 0.
    EXPECT_FLOAT_EQ (plain (processor, "l2transpose"), 12.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2oct"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2on"), 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2user"), 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2track"), 0.0f);
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("sample1Name").toString(), "Dark Kick");
    EXPECT_EQ (processor.getUserSampleName (1), "Dark Kick");

    const auto* sample = ProcessorTestAccess::userSamples (processor)[1].load();
    const auto block = processor.getParameterTree().state.getProperty ("sample1").toString();

    // One undo restores every parameter, and canUndo then shows that no further step was recorded.
    ASSERT_TRUE (processor.getEditHistory().undo());

    EXPECT_FLOAT_EQ (plain (processor, "layerMode"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2oct"), 1.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2user"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2on"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2track"), 1.0f);
    EXPECT_FALSE (processor.getEditHistory().canUndo());
    // The one-shot itself stays: undo only switches the layer back to its built-in sound.
    EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[1].load(), sample);
    // Undo leaves the stored block and the name untouched; only the parameters go back.
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("sample1").toString(), block);
    EXPECT_EQ (processor.getUserSampleName (1), "Dark Kick");
}

TEST_F (ImportEffects, AReplacedOneShotIsFreedOnlyOutsideAnAudioBlock)
{
    const auto first = writeAudio ("a.wav", Format::wav, 48000.0, 1, 800, sine (0.5f));
    const auto second = writeAudio ("b.wav", Format::wav, 48000.0, 1, 900, sine (0.5f));

    ASSERT_EQ (processor.importUserOneShot (0, first), "");
    ASSERT_EQ (processor.importUserOneShot (0, second), "");
    // With no audio block busy, the replaced sample is freed during the import, so only one stays
    // owned.
    EXPECT_EQ (ProcessorTestAccess::ownedUserSamples (processor).size(), 1u);

    // An audio block is running: the old one-shot may still be in use.
    ProcessorTestAccess::audioBusyCount (processor) = 1;
    const auto* playing = ProcessorTestAccess::userSamples (processor)[0].load();
    // While audioBusyCount is non-zero, the old sample is retired instead of freed, so the owned
    // list holds two.
    ASSERT_EQ (processor.importUserOneShot (0, first), "");
    EXPECT_NE (ProcessorTestAccess::userSamples (processor)[0].load(), playing);
    EXPECT_EQ (ProcessorTestAccess::ownedUserSamples (processor).size(), 2u);
    // Collecting while the block is still busy frees nothing.
    processor.collectRetiredUserSamples();
    EXPECT_EQ (ProcessorTestAccess::ownedUserSamples (processor).size(), 2u);

    ProcessorTestAccess::audioBusyCount (processor) = 0;
    // Once the count is zero, collecting frees the retired sample and keeps only the one that is
    // installed.
    processor.collectRetiredUserSamples();
    ASSERT_EQ (ProcessorTestAccess::ownedUserSamples (processor).size(), 1u);
    EXPECT_EQ (ProcessorTestAccess::ownedUserSamples (processor)[0].get(), ProcessorTestAccess::userSamples (processor)[0].load());

    // Restoring from a PARAMS tree that has no sample properties empties every slot and the owned
    // list.
    ProcessorTestAccess::restoreUserSamples (processor, juce::ValueTree ("PARAMS"));
    EXPECT_TRUE (ProcessorTestAccess::ownedUserSamples (processor).empty());
    EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[0].load(), nullptr);
}
