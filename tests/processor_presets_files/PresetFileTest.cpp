/*
 * Checks saving and loading of preset files through VelunderProcessor: where presets and settings
 * live, what a saved file holds, what a load replaces and what it keeps, how an older file is
 * migrated, and that unusable or unwritable files are refused without touching the instance. The
 * PresetFiles fixture adds helpers that name files in the presets folder, write raw text into the
 * fixture's home folder, and give an instance one-shots plus an undo step that a refused load must
 * keep. A table of UnusableFile builders drives a parameterised suite, each builder making one
 * kind of bad file in a given folder.
 */
#include "ProcessorFixture.h"

namespace
{

// Builds a sample whose every channel rises linearly from 0 towards scale, reaching scale *
// (numFrames - 1) / numFrames; with 100 frames and 0.5 the last value is 0.495. Differing frame
// counts or scales give distinguishable samples.
std::unique_ptr<UserSample> rampSample (int numFrames, float scale)
{
    auto sample = std::make_unique<UserSample>();
    sample->sampleRate = 48000.0;

    for (auto& channel : sample->channels)
        for (int i = 0; i < numFrames; ++i)
            channel.push_back (scale * (float) i / (float) numFrames);

    return sample;
}

class PresetFiles : public ProcessorFixture
{
protected:
    juce::File presetFile (const juce::String& name) const
    {
        // Presets are matched by the ".vlpreset" extension, so the listing test finds only files
        // named this way.
        return VelunderProcessor::getPresetsFolder().getChildFile (name + ".vlpreset");
    }

    // Writes into the fixture's home folder rather than the presets folder, so raw files made here
    // do not show up in a preset listing.
    juce::File writeFile (const juce::String& name, const juce::String& text) const
    {
        const auto file = home.folder().getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    /** An undo step and three one-shots that a failed load must leave alone. */
    void giveUserData (VelunderProcessor& p)
    {
        // Frame counts 100, 101 and 102 make each layer's one-shot different, so a swap between
        // layers would be visible.
        for (int layer = 0; layer < 3; ++layer)
            storeOneShot (p, layer, *rampSample (100 + layer, 0.5f), "One-shot " + juce::String (layer));

        // Wrapping the change in beginCommand/endCommand makes it one undo step; tests check
        // canUndo afterwards to see that the history survived.
        p.getEditHistory().beginCommand();
        setPlain (p, "mix", 44.0f);
        p.getEditHistory().endCommand();
    }
};
} // namespace

TEST_F (PresetFiles, FoldersAreUnderTheUsersMusicAndConfigurationFolders)
{
    EXPECT_EQ (VelunderProcessor::getPresetsFolder(), home.musicFolder().getChildFile ("Orvane Audio/Velunder Presets"));
    EXPECT_EQ (VelunderProcessor::getSettingsFile(), home.configFolder().getChildFile ("Orvane Audio/Velunder/settings.xml"));
}

TEST_F (PresetFiles, SavedPresetIsListedAndLoadsIntoAnotherInstance)
{
    setPlain (processor, "shadow", 23.0f);
    setPlain (processor, "l3tex", 99.0f);
    processor.getParameterTree().state.setProperty ("theme", 2, nullptr);
    storeOneShot (processor, 1, *rampSample (640, 0.4f), "One-shot 1");
    // The folder must not exist yet, so savePresetFile has to create it.
    ASSERT_FALSE (VelunderProcessor::getPresetsFolder().exists());

    const auto file = presetFile ("Dark Kick");
    ASSERT_TRUE (processor.savePresetFile (file));

    const auto listed = VelunderProcessor::getPresetsFolder().findChildFiles (juce::File::findFiles, false, "*.vlpreset");
    ASSERT_EQ (listed.size(), 1);
    EXPECT_EQ (listed[0], file);

    const auto text = file.loadFileAsString();
    // A saved preset starts with the XML declaration followed by CRLF; on failure the first 60
    // characters are printed.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 60);
    // A preset file carries no A/B slots.
    EXPECT_FALSE (text.contains ("<AB"));

    VelunderProcessor other;
    // The second instance gets a program, a copied B slot and an undo step, so the assertions
    // below can show that loading replaces parameters, theme and one-shots while keeping program
    // and slot B and clearing the undo history.
    other.setCurrentProgram (12);
    other.copyToOtherAbSlot();
    const auto slotB = ProcessorTestAccess::abSlots (other)[1].toXmlString();
    other.getEditHistory().beginCommand();
    setPlain (other, "mix", 10.0f);
    other.getEditHistory().endCommand();

    ASSERT_TRUE (other.loadPresetFile (listed[0]));

    EXPECT_EQ (normalisedValues (other), normalisedValues (processor));
    // The preset's name is taken from the file name without its extension.
    EXPECT_EQ (other.getParameterTree().state.getProperty ("userPresetName").toString(), "Dark Kick");
    EXPECT_EQ ((int) other.getParameterTree().state.getProperty ("theme"), 2);
    EXPECT_EQ (other.getCurrentProgram(), 12);
    EXPECT_EQ (ProcessorTestAccess::abSlots (other)[1].toXmlString(), slotB);
    EXPECT_FALSE (other.getEditHistory().canUndo());
    ASSERT_NE (ProcessorTestAccess::userSamples (other)[1].load(), nullptr);
    EXPECT_EQ (ProcessorTestAccess::userSamples (other)[1].load()->channels, ProcessorTestAccess::userSamples (processor)[1].load()->channels);

    // Choosing a program afterwards drops the user preset name.
    other.setCurrentProgram (3);
    EXPECT_FALSE (other.getParameterTree().state.hasProperty ("userPresetName"));
}

TEST_F (PresetFiles, SavingReplacesAnExistingFileWhole)
{
    const auto file = presetFile ("Again");
    file.create();
    // A 200000-character file is far longer than a preset, so any leftover text after saving would
    // break the load below.
    file.replaceWithText (juce::String::repeatedString ("x", 200000));

    ASSERT_TRUE (processor.savePresetFile (file));
    EXPECT_TRUE (processor.loadPresetFile (file));
    // Saving leaves exactly one file in the folder, with no side file beside it.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (PresetFiles, APresetWithoutOneShotsRemovesThem)
{
    const auto file = presetFile ("Plain");
    ASSERT_TRUE (processor.savePresetFile (file));
    // The preset was saved before any one-shots existed, so loading it must clear all three slots
    // given here.
    giveUserData (processor);

    ASSERT_TRUE (processor.loadPresetFile (file));

    for (auto& slot : ProcessorTestAccess::userSamples (processor))
        EXPECT_EQ (slot.load(), nullptr);
}

TEST_F (PresetFiles, APresetFromAnOlderVersionIsMigrated)
{
    // The file has no schema attribute, uses older parameter ids, a non-finite shadow value and an
    // embedded A/B element.
    const auto file = writeFile ("Old.vlpreset",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMS preset=\"4\">\r\n"
                                 "  <PARAM id=\"tightness\" value=\"61.0\"/>\r\n"
                                 "  <PARAM id=\"character\" value=\"1.0\"/>\r\n"
                                 "  <PARAM id=\"l1tex\" value=\"26.0\"/>\r\n"
                                 "  <PARAM id=\"shadow\" value=\"nan\"/>\r\n"
                                 "  <AB active=\"1\"><Empty/><PARAMS/></AB>\r\n"
                                 "</PARAMS>\r\n");
    // Set beforehand to show that a parameter absent from the file does not keep its current
    // value: mix is expected at 100 afterwards.
    setPlain (processor, "mix", 5.0f);

    ASSERT_TRUE (processor.loadPresetFile (file));

    EXPECT_FLOAT_EQ (plain (processor, "layerMode"), 0.0f);
    EXPECT_FLOAT_EQ (plain (processor, "pitchMode"), 0.0f);

    for (int layer = 1; layer <= 3; ++layer)
    {
        // The single tightness and character values are expected on each of the three layers.
        EXPECT_FLOAT_EQ (plain (processor, "l" + juce::String (layer) + "tightness"), 61.0f) << layer;
        EXPECT_FLOAT_EQ (plain (processor, "l" + juce::String (layer) + "character"), 1.0f) << layer;
    }

    EXPECT_FLOAT_EQ (plain (processor, "l1track"), 1.0f);
    // The "nan" value is treated as missing, so shadow ends at 55.
    EXPECT_FLOAT_EQ (plain (processor, "shadow"), 55.0f);
    EXPECT_FLOAT_EQ (plain (processor, "mix"), 100.0f);
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("schema"), 3);
    EXPECT_FALSE (processor.getParameterTree().state.getChildWithName ("AB").isValid());
    EXPECT_EQ (processor.getCurrentProgram(), 1);
}

//==============================================================================
namespace
{
// One kind of unusable preset file: name becomes the test-name suffix, and make creates the file
// inside the folder it is given and returns it.
struct UnusableFile
{
    const char* name;
    std::function<juce::File (const juce::File& folder)> make;
};

juce::File withText (const juce::File& folder, const char* name, const juce::String& text)
{
    const auto file = folder.getChildFile (name);
    file.replaceWithText (text);
    return file;
}

const UnusableFile unusableFiles[] {
    { "missing", [] (const auto& folder)
      { return folder.getChildFile ("None.vlpreset"); } },
    { "folder", [] (const auto& folder)
      { auto f = folder.getChildFile ("Dir.vlpreset"); f.createDirectory(); return f; } },
    { "emptyFile", [] (const auto& folder)
      { return withText (folder, "Empty.vlpreset", {}); } },
    { "notXml", [] (const auto& folder)
      { return withText (folder, "Text.vlpreset", "shadow = 12\n"); } },
    { "settingsFile", [] (const auto& folder)
      { return withText (folder, "settings.xml", "<VelunderSettings pitchLow=\"100\"/>"); } },
    { "truncated", [] (const auto& folder)
      { return withText (folder, "Cut.vlpreset", "<PARAMS schema=\"3\"><PARAM id=\"shadow\" value=\"3\"/>"); } },
    { "documentTypeNamingAnotherFile",
      [] (const auto& folder)
      {
          // The file that the document type below would pull in through an external entity; a load
          // that resolved it would set shadow.
          withText (folder, "other.xml", "<PARAM id=\"shadow\" value=\"1\"/>");
          return withText (folder, "Dtd.vlpreset", "<!DOCTYPE PARAMS [<!ENTITY other SYSTEM \"other.xml\">]><PARAMS>&other;</PARAMS>");
      } },
    { "deeplyNested", [] (const auto& folder)
      { return withText (folder, "Deep.vlpreset", "<PARAMS>" + juce::String::repeatedString ("<a>", 100000) + "</PARAMS>"); } },
    { "largerThan64MB",
      [] (const auto& folder)
      {
          // The file starts as a short valid element; seeking to 65 MiB and writing one byte grows
          // it past 64 MiB without building a large string.
          auto file = withText (folder, "Huge.vlpreset", "<PARAMS schema=\"3\"/>");
          juce::FileOutputStream out (file);
          out.setPosition (65 * 1024 * 1024);
          out.writeByte (' ');
          return file;
      } },
};

class UnusablePresetFile : public PresetFiles,
                           public ::testing::WithParamInterface<UnusableFile>
{
};
} // namespace

TEST_P (UnusablePresetFile, IsRefusedAndChangesNothing)
{
    giveUserData (processor);
    const auto values = normalisedValues (processor);
    // The whole live state is captured as XML besides the normalised values, so a change to any
    // property, not only to parameters, is caught.
    const auto live = processor.getParameterTree().copyState().toXmlString();
    // Raw pointers are kept so the check below compares object identity: a refused load must not
    // even replace a one-shot with an equal copy.
    const std::array<const UserSample*, 3> samples { ProcessorTestAccess::userSamples (processor)[0].load(), ProcessorTestAccess::userSamples (processor)[1].load(),
                                                     ProcessorTestAccess::userSamples (processor)[2].load() };

    EXPECT_FALSE (processor.loadPresetFile (GetParam().make (home.folder())));

    EXPECT_EQ (normalisedValues (processor), values);
    EXPECT_EQ (processor.getParameterTree().copyState().toXmlString(), live);
    EXPECT_TRUE (processor.getEditHistory().canUndo());

    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[i].load(), samples[i]);
}

// Each instance is named from the case's name field, giving test names such as
// Files/UnusablePresetFile.IsRefusedAndChangesNothing/missing.
INSTANTIATE_TEST_SUITE_P (Files, UnusablePresetFile, ::testing::ValuesIn (unusableFiles),
                          [] (const auto& instance)
                          { return std::string (instance.param.name); });

TEST_F (PresetFiles, SaveFailsWhenTheFileCannotBeWritten)
{
    const auto blocker = home.folder().getChildFile ("blocker");
    // A plain file where the preset's parent folder would have to be makes the folder impossible
    // to create.
    blocker.replaceWithText ("a file where a folder should be");

    EXPECT_FALSE (processor.savePresetFile (blocker.getChildFile ("Preset.vlpreset")));
    // The blocking file keeps its text, so a failed save does not overwrite what is in the way.
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");
}
