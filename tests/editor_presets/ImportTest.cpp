/*
 * Tests handleImportDialogResult, which takes a window context, a layer index and the chosen file.
 * It either loads the file as that layer's user sample or posts a refusal message with a duration
 * of 150. WindowFixture supplies the processor, the home folder, the context, closeWindow and the
 * list of posted messages. writeWav creates a mono 24-bit WAV holding a sine of the given peak for
 * the import to read.
 */
#include "OneShotImport.h"
#include "WindowFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
struct RefusalCase
{
    const char* name;
    int layer;
    double sampleRate;
    int frames;
    float peak;
    const char* message;
};

// Layer 3 lies outside the three layers 0 to 2. 700 frames at 7000 Hz test an unsupported rate,
// and 40001 frames at 8000 Hz run 1/8000 s past five seconds. A zero peak makes every sample
// silent.
const RefusalCase refusalCases[] {
    { "noLayer", 3, 48000.0, 4800, 0.5f, "Choose a layer first" },
    { "unsupportedRate", 0, 7000.0, 700, 0.5f, "Unsupported audio rate or empty file" },
    { "longerThanFiveSeconds", 0, 8000.0, 40001, 0.5f, "Choose a one-shot of 5 seconds or shorter" },
    { "silent", 2, 48000.0, 4800, 0.0f, "The one-shot is silent or contains invalid samples" },
};

void PrintTo (const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Import : public WindowFixture
{
protected:
    juce::File writeWav (const juce::String& name, double sampleRate, int frames, float peak)
    {
        const auto file = home.folder().getChildFile (name);
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        juce::WavAudioFormat wav;
        // The writer takes ownership of the stream only when it is created. On failure the
        // unique_ptr still frees the stream.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 1, 24, {}, 0));

        if (writer == nullptr)
            return {};

        // The writer now owns the stream, which is released so it is not deleted twice.
        stream.release();
        juce::AudioBuffer<float> buffer (1, frames);

        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, peak * std::sin (0.05f * (float) i + 0.3f));

        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }
};

class ImportRefusal : public Import,
                      public ::testing::WithParamInterface<RefusalCase>
{
};
} // namespace

TEST_F (Import, NamesTheFileWithItsExtensionAndTheLayerCountedFromOne)
{
    const auto file = writeWav ("Deep Kick.wav", 48000.0, 4800, 0.5f);

    handleImportDialogResult (context(), 1, file);

    EXPECT_TRUE (processor.hasUserSample (1));
    EXPECT_EQ (processor.getUserSampleName (1), "Deep Kick");
    // The stored name drops the extension while the message keeps it, and layer index 1 is
    // reported as layer 2.
    EXPECT_EQ (messages, (std::vector<Message> { { "Imported Deep Kick.wav into layer 2", 150 } }));
}

TEST_F (Import, ShowsTheReasonAnUnreadableFileWasRefused)
{
    const auto file = home.folder().getChildFile ("text.wav");
    ASSERT_TRUE (file.replaceWithText ("not audio"));

    handleImportDialogResult (context(), 0, file);

    EXPECT_FALSE (processor.hasUserSample (0));
    EXPECT_EQ (messages, (std::vector<Message> { { "Cannot read this audio file (WAV / AIFF / FLAC)", 150 } }));
}

TEST_P (ImportRefusal, ShowsTheProcessorsReasonAndKeepsTheLayersSound)
{
    const auto& c = GetParam();
    const auto file = writeWav ("one-shot.wav", c.sampleRate, c.frames, c.peak);
    ASSERT_TRUE (file.existsAsFile());

    handleImportDialogResult (context(), c.layer, file);

    // A refused import leaves all three layers without a user sample.
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_FALSE (processor.hasUserSample (layer));

    EXPECT_EQ (messages, (std::vector<Message> { { c.message, 150 } }));
}

// Instances are named after their case so a failure shows which refusal broke.
INSTANTIATE_TEST_SUITE_P (Files, ImportRefusal, ::testing::ValuesIn (refusalCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

TEST_F (Import, DoesNothingWhenCancelled)
{
    // An empty File is how a cancelled dialog arrives.
    handleImportDialogResult (context(), 0, juce::File());

    EXPECT_TRUE (messages.empty());
}

TEST_F (Import, DoesNothingOnceTheWindowIsGone)
{
    const auto file = writeWav ("kick.wav", 48000.0, 4800, 0.5f);
    // The context is taken while the window exists and used after it has closed.
    const auto saved = context();
    closeWindow();

    handleImportDialogResult (saved, 0, file);

    EXPECT_FALSE (processor.hasUserSample (0));
    EXPECT_TRUE (messages.empty());
}

TEST (ImportFilePatterns, ListAudioFilesOfEitherLetterCase)
{
    const auto patterns = juce::StringArray::fromTokens (importFilePatterns, ";", {});

    // Matching is case-sensitive, so the patterns must list lower and upper case extensions
    // themselves.
    for (const juce::String name : { "a.wav", "A.WAV", "b.aif", "B.AIF", "c.aiff", "C.AIFF", "d.flac", "D.FLAC" })
        EXPECT_TRUE (std::any_of (patterns.begin(), patterns.end(),
                                  [&] (const juce::String& p) { return name.matchesWildcard (p, false); }))
            << name;
}
