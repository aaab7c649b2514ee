/*
 * Tests the settings page through the PageTest fixture, which supplies the processor, look, status
 * context, histories, snapshots, revealed folders and tooltip switches. The tests cover where each
 * control stands and its tooltip, and undo behaviour for slider drags, mode buttons and the
 * factory reset. They also cover status messages for saving defaults, the tooltips preference kept
 * in the settings file, which parts of the page a refresh repaints, and pixel checks of the
 * confidence bar and pitch graph.
 */
#include "ProcessorTestAccess.h"
#include "PageTestSupport.h"

#include <ParameterLayout.h>
#include <SettingsPage.h>

namespace
{
using SettingsPageTest = PageTest<SettingsPage>;

// Each row gives a control id, its expected bounds in the window and its button text. A null text
// marks a slider, which the first test then drags.
const ControlRow settingsControls[] {
    { "pitchMode0",       { 32, 150, 166, 34 },  "CLASSIC" },
    { "pitchMode1",       { 204, 150, 166, 34 }, "GLIDE" },
    { "pitchMode2",       { 376, 150, 166, 34 }, "NOTES  /  SYNC" },
    { "pitchHold",        { 170, 254, 368, 24 }, nullptr },
    { "pitchGlide",       { 170, 290, 368, 24 }, nullptr },
    { "pitchSmooth",      { 170, 326, 368, 24 }, nullptr },
    { "pitchSens",        { 170, 362, 368, 24 }, nullptr },
    { "pitchLow",         { 170, 398, 368, 24 }, nullptr },
    { "pitchHigh",        { 170, 434, 368, 24 }, nullptr },
    { "bendRange",        { 170, 470, 368, 24 }, nullptr },
    { "saveDefault",      { 580, 560, 250, 30 }, "SAVE AS MY DEFAULT" },
    { "factorySettings",  { 838, 560, 250, 30 }, "FACTORY SETTINGS" },
    { "openPresetFolder", { 580, 598, 250, 30 }, "OPEN PRESET FOLDER" },
    { "tooltips",         { 838, 598, 250, 30 }, "TOOLTIPS" },
};

/** Counts change gestures of one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // Only gesture begin and end calls are counted. Value changes are ignored.
    void parameterGestureChanged (int, bool) override   { ++gestures; }
    int gestures = 0;
};
} // namespace

TEST_F (SettingsPageTest, ControlsStandAtTheirWindowPlaces)
{
    expectControls (settingsControls);

    for (const auto& row : settingsControls)
    {
        if (row.text != nullptr)
            continue;

        auto& s = slider (row.id);
        EXPECT_FALSE (s.getTooltip().isEmpty()) << row.id;

        // layerMode is set to 0 before each drag and checked after it. A drag must add exactly one
        // undo step without touching that unrelated parameter.
        setPlain ("layerMode", 0.0f);
        EXPECT_TRUE (makesOneUndoStep ([&s]
        {
            s.onDragStart();
            // A full drag gesture moves the slider to 77% of its range, so every slider records
            // one change.
            s.setValue (s.getMinimum() + (s.getMaximum() - s.getMinimum()) * 0.77, juce::sendNotificationSync);
            s.onDragEnd();
        })) << row.id;
        EXPECT_EQ (plain ("layerMode"), 0.0f) << row.id << ": undo step only";
    }

    // Only the tooltips button carries a true status property.
    EXPECT_TRUE ((bool) button ("tooltips").getProperties()["status"]);
    EXPECT_FALSE ((bool) button ("saveDefault").getProperties()["status"]);
    EXPECT_TRUE (button ("saveDefault").getTooltip().startsWith ("Pitch settings + theme become"));
    EXPECT_TRUE (button ("pitchMode2").getTooltip().startsWith ("Recognises the notes"));
}

TEST_F (SettingsPageTest, ATickRepaintsTheLiveNoteAndTheModeTextsOnlyWhenTheModeChanged)
{
    const juce::Rectangle<int> liveNotePanel { 564, 106, 540, 420 }, trackingPanel { 16, 106, 540, 612 };
    // The first refresh sets the baseline mode, so the next refresh finds no mode change.
    getPage().refresh();

    auto areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (liveNotePanel));
    // With the mode unchanged, the tracking panel must stay untouched.
    EXPECT_FALSE (areas.intersects (trackingPanel));

    setPlain ("pitchMode", 1.0f);
    areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (liveNotePanel));
    EXPECT_TRUE (areas.containsRectangle (trackingPanel));
}

TEST_F (SettingsPageTest, ModeButtonsSetThePitchModeInOneUndoStep)
{
    getPage();
    // History starts empty after the page exists, so the click is the only undo step.
    startCleanHistory();

    click (button ("pitchMode1"));
    EXPECT_EQ (plain ("pitchMode"), 1.0f);

    // Button toggle states follow the parameter only after a refresh.
    getPage().refresh();

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (button ("pitchMode" + juce::String (i)).getToggleState(), i == 1) << i;

    ASSERT_TRUE (processor.getEditHistory().undo());
    // Undoing returns pitchMode to 2, its value before the click.
    EXPECT_EQ (plain ("pitchMode"), 2.0f);
    EXPECT_FALSE (processor.getEditHistory().canUndo());
}

TEST_F (SettingsPageTest, FactorySettingsResetThePitchSettingsInOneStepWithoutGestures)
{
    getPage();
    setPlain ("pitchMode", 0.0f);
    setPlain ("bendRange", 12.0f);
    setPlain ("pitchSens", 90.0f);
    setPlain ("mix", 20.0f);
    // Values are changed before the history is cleared, so the reset's undo step is the only one
    // recorded.
    startCleanHistory();

    std::vector<float> before;

    for (const auto& id : userDefaultIds)
        before.push_back (plain (id));

    GestureCounter counter;
    auto* bend = processor.getParameterTree().getParameter ("bendRange");
    bend->addListener (&counter);
    click (button ("factorySettings"));
    bend->removeListener (&counter);

    for (const auto& id : userDefaultIds)
    {
        auto* param = processor.getParameterTree().getParameter (id);
        EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << id;
    }

    EXPECT_EQ (plain ("pitchMode"), 2.0f);
    EXPECT_EQ (plain ("bendRange"), 2.0f);
    // mix is not among userDefaultIds, so the reset leaves it at 20.
    EXPECT_EQ (plain ("mix"), 20.0f);
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_EQ (context.status.getText(), "Pitch settings back to factory (your saved default is kept)");
    EXPECT_EQ (context.status.getCountdown(), 120);

    ASSERT_TRUE (processor.getEditHistory().undo());

    // One undo restores every reset value, within 1e-3 to allow for conversion round trips.
    for (int i = 0; i < userDefaultIds.size(); ++i)
        EXPECT_NEAR (plain (userDefaultIds[i]), before[(size_t) i], 1.0e-3f) << userDefaultIds[i];

    EXPECT_FALSE (processor.getEditHistory().canUndo());
}

TEST_F (SettingsPageTest, SaveAsMyDefaultReportsWhatHappened)
{
    click (button ("saveDefault"));
    EXPECT_EQ (context.status.getText(), "Saved: new Velunder instances start with these settings");
    EXPECT_EQ (context.status.getCountdown(), 120);
    EXPECT_TRUE (processor.settingsFile().existsAsFile());
}

TEST_F (SettingsPageTest, SaveAsMyDefaultThatCannotBeWrittenSaysSo)
{
    // A plain file where the settings folder belongs: no one, not even root, can write into it.
    const auto folder = processor.settingsFile().getParentDirectory();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    // The parent is created first so that writing a plain file at the folder's path succeeds.
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    click (button ("saveDefault"));
    EXPECT_EQ (context.status.getText(), "Your defaults could not be saved");
    EXPECT_EQ (context.status.getCountdown(), 120);
}

TEST_F (SettingsPageTest, OpenPresetFolderRevealsIt)
{
    const auto folder = processor.presetsFolder();

    // Revealing a folder records no undo step. The fixture collects revealed folders instead of
    // opening them.
    EXPECT_FALSE (makesOneUndoStep ([this] { click (button ("openPresetFolder")); }));

    ASSERT_EQ (revealedFolders.size(), 1u);
    EXPECT_EQ (revealedFolders[0], folder);
}

TEST_F (SettingsPageTest, TooltipsStartOnWithoutASettingsFile)
{
    EXPECT_TRUE (button ("tooltips").getToggleState());
    // The page reports exactly one tooltip switch, on, when no settings file exists.
    EXPECT_EQ (tooltipSwitches, std::vector<bool> { true });
}

TEST_F (SettingsPageTest, TooltipsFollowAndUpdateTheSettingsFile)
{
    const auto file = processor.settingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The file is in place before any control is looked up. The expected switches show the page
    // applied its value from the start.
    ASSERT_TRUE (file.replaceWithText (R"(<VelunderSettings pitchMode="1" tooltips="0"/>)"));

    EXPECT_FALSE (button ("tooltips").getToggleState());
    EXPECT_EQ (tooltipSwitches, std::vector<bool> { false }) << "the window's tooltips are off from the start";

    EXPECT_FALSE (makesOneUndoStep ([this] { click (button ("tooltips")); }));

    EXPECT_TRUE (button ("tooltips").getToggleState());
    EXPECT_EQ (tooltipSwitches, (std::vector<bool> { false, true }));
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getIntAttribute ("tooltips", -1), 1);
    // Toggling rewrites the tooltips attribute while keeping the file's other attributes.
    EXPECT_EQ (written->getIntAttribute ("pitchMode", -1), 1) << "other settings are kept";
}

TEST_F (SettingsPageTest, ADamagedSettingsFileLeavesTooltipsOnAndIsStartedAfresh)
{
    const auto file = processor.settingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The unterminated tag fails to parse, so the page keeps its default and later writes a new
    // well-formed file.
    ASSERT_TRUE (file.replaceWithText ("<VelunderSettings tooltips=\"0\""));

    EXPECT_TRUE (button ("tooltips").getToggleState());

    click (button ("tooltips"));
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getTagName(), "VelunderSettings");
    EXPECT_EQ (written->getIntAttribute ("tooltips", -1), 0);
}

TEST_F (SettingsPageTest, PanelsTakeTheThemesPanelColour)
{
    // One point in each panel of the page.
    expectPanelColourAt ({ { 20, 400 }, { 570, 300 }, { 570, 620 } });
}

TEST_F (SettingsPageTest, ConfidenceBarFillsAtMostItsTrack)
{
    const auto track = look.getOutlineColour();
    const auto fill = look.getSecondaryTextColour();

    // A confidence of 2 clamps to full. The fill reaches the track's end at x 1080, and x 1092
    // just past it shows the panel colour.
    ProcessorTestAccess::pitchConfidence (processor) = 2.0f;
    auto image = snapshot();
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1080, 163), fill));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1092, 163), look.getPanelColour(), 1)) << "nothing past the track";

    ProcessorTestAccess::pitchConfidence (processor) = 0.5f;
    image = snapshot();
    EXPECT_TRUE (coloursMatch (image.getPixelAt (980, 163), fill));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1000, 163), track));

    ProcessorTestAccess::pitchConfidence (processor) = -1.0f;
    // A negative confidence draws no fill, so the start of the track shows its own colour.
    image = snapshot();
    EXPECT_TRUE (coloursMatch (image.getPixelAt (910, 163), track));
}

TEST_F (SettingsPageTest, PitchGraphRowsStayInsideTheGraph)
{
    // Centred on C3, the outermost C rows fall just outside the graph's background.
    histories.pitchNote.fill (48.0f);
    const auto image = snapshot();
    const auto panel = look.getPanelColour();

    // Sample rows y 511 to 523 every 20 px from x 900 to 1080. All must show plain panel colour.
    for (int y = 511; y < 524; ++y)
        for (int x = 900; x <= 1080; x += 20)
            EXPECT_TRUE (coloursMatch (image.getPixelAt (x, y), panel, 1)) << x << ", " << y;
}
