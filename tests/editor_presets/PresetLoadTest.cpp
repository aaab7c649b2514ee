/*
 * Drives handleLoadDialogResult, the step after a load dialog closes, against WindowFixture's
 * processor and its record of messages and control rebinds. A valid preset file is applied,
 * becomes the named user preset and reports success. A preset in the older layout is upgraded on
 * load. Unreadable, missing and oversized files keep the state and report failure, while a
 * cancelled dialog or a closed window does nothing at all. The last test checks that the dialog's
 * wildcard patterns match the extension in either letter case.
 */
#include "PresetDialogs.h"
#include "WindowFixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
class Load : public WindowFixture
{
protected:
    /** A preset as an older version wrote it: no "schema", the shaping held once for all layers. */
    juce::File olderPreset()
    {
        // Built by hand as PARAMS with PARAM children holding id and value and no schema
        // attribute. The test expects the single width of 180 to reach both l1width and l3width,
        // with layerMode 0.
        juce::XmlElement state ("PARAMS");

        for (const auto& [id, value] : { std::pair<const char*, double> { "width", 180.0 }, { "l2tex", 31.0 } })
        {
            auto* param = state.createNewChildElement ("PARAM");
            param->setAttribute ("id", id);
            param->setAttribute ("value", value);
        }

        const auto file = presetsFolder().getChildFile ("Old Wide.vlpreset");
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (state.writeTo (file));
        return file;
    }

    /** A file larger than any preset, without writing its bytes. */
    juce::File sparseFile (const juce::String& name, juce::int64 size)
    {
        const auto file = home.folder().getChildFile (name);
        // POSIX open and ftruncate extend the file to 65 MiB (68157440 bytes) without writing any
        // data, so the large size costs almost no disk.
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE (fd, 0);
        EXPECT_EQ (::ftruncate (fd, (off_t) size), 0);
        ::close (fd);
        return file;
    }
};
} // namespace

TEST_F (Load, AppliesAPresetReportsItAndBindsTheLayerControlsAgain)
{
    // Saved at 12 and then moved to 70, so reading 12 afterwards proves the file was applied.
    setPlain ("shadow", 12.0f);
    const auto file = presetsFolder().getChildFile ("Twelve.vlpreset");
    ASSERT_TRUE (processor.savePresetFile (file));
    setPlain ("shadow", 70.0f);

    handleLoadDialogResult (context(), file);

    EXPECT_FLOAT_EQ (plain ("shadow"), 12.0f);
    EXPECT_EQ (userPresetName(), "Twelve");
    EXPECT_EQ (messages, (std::vector<Message> { { "Preset loaded", 90 } }));
    EXPECT_EQ (rebinds, 1);
}

TEST_F (Load, BringsAnOlderPresetUpToDate)
{
    handleLoadDialogResult (context(), olderPreset());

    EXPECT_FLOAT_EQ (plain ("l1width"), 180.0f);
    EXPECT_FLOAT_EQ (plain ("l3width"), 180.0f);
    EXPECT_FLOAT_EQ (plain ("layerMode"), 0.0f);
    EXPECT_EQ (messages, (std::vector<Message> { { "Preset loaded", 90 } }));
    EXPECT_EQ (rebinds, 1);
}

TEST_F (Load, ReportsAFileThatIsNoPresetAndKeepsTheState)
{
    setPlain ("shadow", 44.0f);
    const auto file = home.folder().getChildFile ("notes.vlpreset");
    ASSERT_TRUE (file.replaceWithText ("not a preset at all"));

    handleLoadDialogResult (context(), file);

    EXPECT_FLOAT_EQ (plain ("shadow"), 44.0f);
    EXPECT_EQ (messages, (std::vector<Message> { { "Preset could not be loaded", 90 } }));
    // The layer controls are bound again even though the load failed, as in every failing case
    // here.
    EXPECT_EQ (rebinds, 1);
}

TEST_F (Load, ReportsAMissingFile)
{
    handleLoadDialogResult (context(), home.folder().getChildFile ("gone.vlpreset"));

    EXPECT_EQ (messages, (std::vector<Message> { { "Preset could not be loaded", 90 } }));
}

TEST_F (Load, RefusesAnOversizedFileWithoutReadingIt)
{
    setPlain ("shadow", 44.0f);
    const auto huge = sparseFile ("huge.vlpreset", 65 * 1024 * 1024);

    handleLoadDialogResult (context(), huge);

    // face.loadedFiles stays empty, so the oversized file was refused before any load was
    // attempted.
    EXPECT_TRUE (face.loadedFiles.empty());
    EXPECT_FLOAT_EQ (plain ("shadow"), 44.0f);
    EXPECT_EQ (messages, (std::vector<Message> { { "Preset could not be loaded", 90 } }));
    EXPECT_EQ (rebinds, 1);
}

TEST_F (Load, DoesNothingWhenCancelled)
{
    // An empty juce::File is what a cancelled dialog yields; nothing is loaded, reported or
    // rebound.
    handleLoadDialogResult (context(), juce::File());

    EXPECT_TRUE (face.loadedFiles.empty());
    EXPECT_TRUE (messages.empty());
    EXPECT_EQ (rebinds, 0);
}

TEST_F (Load, DoesNothingOnceTheWindowIsGone)
{
    const auto file = presetsFolder().getChildFile ("Saved.vlpreset");
    ASSERT_TRUE (processor.savePresetFile (file));
    // The context is taken while the window exists and used after closeWindow, so the handler must
    // notice the window is gone.
    const auto saved = context();
    closeWindow();

    handleLoadDialogResult (saved, file);

    EXPECT_TRUE (face.loadedFiles.empty());
    EXPECT_TRUE (messages.empty());
    EXPECT_EQ (rebinds, 0);
}

TEST (PresetFilePatterns, ListPresetFilesOfEitherLetterCase)
{
    // presetFilePatterns is a semicolon-separated list. Each name must match at least one pattern
    // with case-sensitive matching (false), so the list itself has to cover both cases.
    const auto patterns = juce::StringArray::fromTokens (presetFilePatterns, ";", {});

    for (const juce::String name : { "Kick.vlpreset", "KICK.VLPRESET" })
        EXPECT_TRUE (std::any_of (patterns.begin(), patterns.end(),
                                  [&] (const juce::String& p) { return name.matchesWildcard (p, false); }))
            << name;
}
