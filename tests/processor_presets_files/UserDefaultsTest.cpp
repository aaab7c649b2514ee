/*
 * Checks the user defaults kept in the settings file: eight pitch parameters and a theme property
 * that a new VelunderProcessor reads on construction and saveUserDefaults writes back. Tests cover
 * the case with no file, saving then reading in a later instance, clamping and ignoring of bad
 * values, a file holding only other settings, unreadable files, and keeping attributes the
 * defaults do not own. The UserDefaults fixture writes a settings file from a raw attribute
 * string, and pitchSettings lists the parameter ids in the order the saved file is expected to
 * hold them.
 */
#include "ProcessorFixture.h"

namespace
{
class UserDefaults : public ProcessorFixture
{
protected:
    // Creates the settings folder first, since replaceWithText needs an existing parent, then
    // writes an XML declaration and a single VelunderSettings element carrying the given
    // attributes.
    static void writeSettings (const juce::String& attributes)
    {
        const auto file = VelunderProcessor::getSettingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VelunderSettings " + attributes + "/>\r\n");
    }
};

// The order matters: the save test expects these eight as the first attributes in exactly this
// order, followed by theme.
const char* const pitchSettings[] { "pitchMode", "pitchSmooth", "pitchHold", "pitchGlide", "pitchLow", "pitchHigh",
                                    "pitchSens", "bendRange" };
} // namespace

TEST_F (UserDefaults, WithoutASettingsFileANewInstanceKeepsTheParameterDefaults)
{
    VelunderProcessor instance;

    for (auto* id : pitchSettings)
    {
        auto* param = instance.getParameterTree().getParameter (id);
        EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << id;
    }

    // No theme property is added when nothing was saved, and building the instance leaves no undo
    // step.
    EXPECT_FALSE (instance.getParameterTree().state.hasProperty ("theme"));
    EXPECT_FALSE (instance.getEditHistory().canUndo());
}

TEST_F (UserDefaults, SavedDefaultsApplyToTheNextInstance)
{
    {
        // The inner scope ends this instance before the next one is built, so the second instance
        // can only see the values through the file.
        VelunderProcessor instance;
        const float values[] { 1.0f, 120.0f, 60.0f, 200.0f, 80.0f, 1500.0f, 75.0f, 12.0f };

        for (size_t i = 0; i < std::size (pitchSettings); ++i)
            setPlain (instance, pitchSettings[i], values[i]);

        instance.getParameterTree().state.setProperty ("theme", 2, nullptr);
        instance.saveUserDefaults();
    }

    const auto xml = juce::parseXML (VelunderProcessor::getSettingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VelunderSettings");
    // Nine attributes: the eight pitch settings plus theme, and nothing else.
    ASSERT_EQ (xml->getNumAttributes(), 9);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (xml->getAttributeName (i), pitchSettings[i]);

    EXPECT_EQ (xml->getAttributeName (8), "theme");

    VelunderProcessor next;
    const float expected[] { 1.0f, 120.0f, 60.0f, 200.0f, 80.0f, 1500.0f, 75.0f, 12.0f };

    for (size_t i = 0; i < std::size (pitchSettings); ++i)
        EXPECT_NEAR (plain (next, pitchSettings[i]), expected[i], 1.0e-3f) << pitchSettings[i];

    EXPECT_EQ ((int) next.getParameterTree().state.getProperty ("theme"), 2);
    // Applying defaults while constructing does not create an undo step.
    EXPECT_FALSE (next.getEditHistory().canUndo());
}

TEST_F (UserDefaults, OutOfRangeValuesAreClampedAndNonFiniteOnesIgnored)
{
    writeSettings ("pitchLow=\"10\" pitchHigh=\"99999\" bendRange=\"-3\" pitchMode=\"7\" pitchSens=\"nan\" "
                   "pitchSmooth=\"inf\" theme=\"1\"");

    VelunderProcessor instance;

    // 10 is below the range, so pitchLow ends at 40; likewise 99999 gives 2000, -3 gives 0 and
    // mode 7 gives 2.
    EXPECT_FLOAT_EQ (plain (instance, "pitchLow"), 40.0f);
    EXPECT_FLOAT_EQ (plain (instance, "pitchHigh"), 2000.0f);
    EXPECT_FLOAT_EQ (plain (instance, "bendRange"), 0.0f);
    EXPECT_FLOAT_EQ (plain (instance, "pitchMode"), 2.0f);
    // The non-finite pitchSens and pitchSmooth are ignored, leaving 50 and 15.
    EXPECT_FLOAT_EQ (plain (instance, "pitchSens"), 50.0f);
    EXPECT_FLOAT_EQ (plain (instance, "pitchSmooth"), 15.0f);
    EXPECT_EQ ((int) instance.getParameterTree().state.getProperty ("theme"), 1);
}

TEST_F (UserDefaults, AFileWithOnlyAThemeChangesNoParameter)
{
    writeSettings ("theme=\"2\" tooltips=\"0\"");

    // Both instances are built after the settings file is written, and each value is compared by
    // parameter index.
    VelunderProcessor plainInstance;
    VelunderProcessor instance;

    for (auto* param : instance.getParameters())
        EXPECT_EQ (param->getValue(), plainInstance.getParameters()[param->getParameterIndex()]->getValue());

    EXPECT_EQ ((int) instance.getParameterTree().state.getProperty ("theme"), 2);
}

TEST_F (UserDefaults, UnreadableSettingsGiveNoDefaults)
{
    // An empty file, non-XML text, an unclosed element and a document using an entity; the third
    // would give 300 if it were read.
    for (auto* text : { "", "not xml", "<VelunderSettings pitchLow=\"300\"", "<!DOCTYPE x [<!ENTITY e \"1\">]><VelunderSettings pitchLow=\"&e;\"/>" })
    {
        const auto file = VelunderProcessor::getSettingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);

        VelunderProcessor instance;
        // 45 is the value pitchLow has when the file gives no default.
        EXPECT_FLOAT_EQ (plain (instance, "pitchLow"), 45.0f) << text;
    }
}

TEST_F (UserDefaults, SavingKeepsTheSettingsTheDefaultsDoNotOwn)
{
    // tooltips and laterSetting are not owned by the defaults; saving must carry them over while
    // rewriting pitchLow and theme.
    writeSettings ("tooltips=\"0\" pitchLow=\"300\" theme=\"1\" laterSetting=\"kept\"");

    VelunderProcessor instance;
    EXPECT_FLOAT_EQ (plain (instance, "pitchLow"), 300.0f);
    setPlain (instance, "pitchLow", 90.0f);
    instance.getParameterTree().state.setProperty ("theme", 2, nullptr);
    ASSERT_TRUE (instance.saveUserDefaults());

    const auto xml = juce::parseXML (VelunderProcessor::getSettingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VelunderSettings");
    EXPECT_EQ (xml->getIntAttribute ("tooltips", -1), 0);
    EXPECT_EQ (xml->getStringAttribute ("laterSetting"), "kept");
    EXPECT_NEAR (xml->getDoubleAttribute ("pitchLow"), 90.0, 1.0e-3);
    EXPECT_EQ (xml->getIntAttribute ("theme", -1), 2);

    for (auto* id : pitchSettings)
        EXPECT_TRUE (xml->hasAttribute (id)) << id;
}

TEST_F (UserDefaults, SavingOverAnUnreadableFileStartsItAfresh)
{
    const auto file = VelunderProcessor::getSettingsFile();
    file.getParentDirectory().createDirectory();
    // The element is never closed, so the file cannot be read and its tooltips attribute cannot be
    // carried over.
    ASSERT_TRUE (file.replaceWithText ("<VelunderSettings tooltips=\"0\""));

    VelunderProcessor instance;
    ASSERT_TRUE (instance.saveUserDefaults());

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VelunderSettings");
    // A fresh element with just the nine owned attributes replaces the unreadable text.
    EXPECT_EQ (xml->getNumAttributes(), 9);
    EXPECT_FALSE (xml->hasAttribute ("tooltips"));
}
