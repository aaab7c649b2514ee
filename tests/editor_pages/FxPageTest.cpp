/*
 * Checks the FX page: where its controls sit, how they are set up, and how they act on parameters
 * and the edit history. Other checks cover which areas a refresh repaints, the plot grid and panel
 * colours it draws, and how the scope traces are painted. Buttons and sliders are found by
 * component id through the PageTest fixture, which also creates the page on first use. Tests that
 * inspect undo call getPage() before startCleanHistory(). A user step on "output" made beforehand
 * shows that undo stops at the boundary of the action under test.
 */
#include "ProcessorTestAccess.h"
#include "PageTestSupport.h"

#include <FxPage.h>
#include <FxPainting.h>
#include <Themes.h>

namespace
{
using FxPageTest = PageTest<FxPage>;

// An entry with nullptr text stands for a slider, and expectControls then checks its slider layout
// instead of a button text.
const ControlRow fxControls[] {
    { "satOn",        { 32, 378, 234, 30 },  "SATURATION" },
    { "compOn",       { 306, 378, 234, 30 }, "COMPRESSOR" },
    { "clipOn",       { 580, 378, 234, 30 }, "CLIPPER" },
    { "limitOn",      { 854, 378, 234, 30 }, "LIMITER" },
    { "satMode0",     { 100, 560, 52, 24 },  "SOFT" },
    { "satMode1",     { 156, 560, 52, 24 },  "TAPE" },
    { "satMode2",     { 212, 560, 52, 24 },  "TUBE" },
    { "satDrive",     { 100, 594, 168, 24 }, nullptr },
    { "satMix",       { 100, 628, 168, 24 }, nullptr },
    { "compAmt",      { 374, 560, 168, 24 }, nullptr },
    { "compRatio",    { 374, 594, 168, 24 }, nullptr },
    { "compAttack",   { 374, 628, 168, 24 }, nullptr },
    { "compRelease",  { 374, 662, 168, 24 }, nullptr },
    { "clipDrive",    { 648, 560, 168, 24 }, nullptr },
    { "limitCeil",    { 922, 560, 168, 24 }, nullptr },
    { "limitRelease", { 922, 594, 168, 24 }, nullptr },
};

// These are the four stage on/off buttons. Each carries a "status" property and toggles when
// clicked.
const char* const sectionToggles[] { "satOn", "compOn", "clipOn", "limitOn" };
} // namespace

TEST_F (FxPageTest, ControlsStandAtTheirWindowPlaces)
{
    EXPECT_EQ (getPage().getBounds(), juce::Rectangle<int> (0, 0, 1120, 800));
    expectControls (fxControls);

    EXPECT_EQ (button ("satMode0").getTooltip(), "");
    EXPECT_EQ (button ("satMode1").getTooltip(), "Tape: rounder, compresses peaks gently");
    EXPECT_EQ (button ("satMode2").getTooltip(), "Tube: asymmetric, adds even harmonics (warmth)");

    for (const auto* id : sectionToggles)
    {
        // The page must set the "status" property to true on each toggle.
        EXPECT_TRUE ((bool) button (id).getProperties()["status"]) << id;
        EXPECT_TRUE (button (id).getClickingTogglesState()) << id;
    }

    // The start values are the opposite of the expected ones, so the test only passes if
    // getInterceptsMouseClicks actually writes both flags.
    bool selfClicks = true, childClicks = false;
    getPage().getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);
    EXPECT_EQ (FxPage::livePanelArea(), juce::Rectangle<int> (16, 106, 1088, 242));
}

TEST_F (FxPageTest, SectionTogglesFollowTheirParametersWithoutActing)
{
    setPlain ("layerMode", 0.0f);
    // The page is built before the history is cleared, so nothing its construction records can
    // count as an undo step.
    getPage();
    startCleanHistory();

    for (const auto* id : sectionToggles)
    {
        setPlain (id, 1.0f);
        EXPECT_TRUE (button (id).getToggleState()) << id;
        setPlain (id, 0.0f);
        EXPECT_FALSE (button (id).getToggleState()) << id;
    }

    // A toggle that follows a parameter must not write layerMode or open a command. Only clicks do
    // that, as the next test shows.
    EXPECT_EQ (plain ("layerMode"), 0.0f) << "a parameter change is no user action";
    EXPECT_FALSE (processor.getEditHistory().canUndo()) << "no toggle made an undo step of its own";
}

TEST_F (FxPageTest, AClickOnASectionToggleIsOneUndoStepInLayerMode)
{
    setPlain ("layerMode", 0.0f);
    getPage();
    startCleanHistory();
    // This output change is its own earlier step, so an undo must restore the click's values and
    // leave output at -4.
    setOutputAsUserStep (-4.0f);

    click (button ("compOn"));

    // One click switches the stage on and also switches on layerMode. A single undo reverts both.
    EXPECT_EQ (plain ("compOn"), 1.0f);
    EXPECT_EQ (plain ("layerMode"), 1.0f);

    ASSERT_TRUE (processor.getEditHistory().undo());
    EXPECT_EQ (plain ("compOn"), 0.0f);
    EXPECT_EQ (plain ("layerMode"), 0.0f);
    EXPECT_NEAR (plain ("output"), -4.0f, 1.0e-3f) << "a change made outside the window is no part of the step";
    EXPECT_FALSE (button ("compOn").getToggleState()) << "the button follows the undo";
}

TEST_F (FxPageTest, ATickRepaintsTheLivePanelAndOnlyTheStagesThatChanged)
{
    // These four rectangles are the stage panels. saturation.getUnion (limiter) spans all four of
    // them, from x 16 to 1104.
    const juce::Rectangle<int> saturation { 16, 366, 266, 352 }, compressor { 290, 366, 266, 352 },
        clipper { 564, 366, 266, 352 }, limiter { 838, 366, 266, 352 };

    // The first refresh repaints every stage, because there is no earlier state to compare with.
    auto areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (FxPage::livePanelArea()));

    for (const auto& stage : { saturation, compressor, clipper, limiter })
        EXPECT_TRUE (areas.containsRectangle (stage)) << "first tick";

    // The live panel is repainted on every tick, but unchanged stages are not.
    areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (FxPage::livePanelArea()));
    EXPECT_FALSE (areas.intersects (saturation.getUnion (limiter))) << "nothing changed on the stages";

    setPlain ("satDrive", 9.0f);
    areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (saturation));
    EXPECT_FALSE (areas.intersects (compressor.getUnion (limiter)));

    // A new value in the compressor history must repaint only the compressor stage.
    histories.compGr[5] = 3.0f;
    areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (compressor));
    EXPECT_FALSE (areas.intersects (saturation));
    EXPECT_FALSE (areas.intersects (clipper.getUnion (limiter)));

    // A history that moves on with the same values still scrolls its plot.
    ++histories.nextIndex;
    areas = areasRepaintedBy ([this] { getPage().refresh(); });
    EXPECT_TRUE (areas.containsRectangle (compressor));
}

TEST_F (FxPageTest, ModeButtonsSetTheTypeInOneUndoStepAndLightThroughRefresh)
{
    getPage();
    startCleanHistory();
    setPlain ("satDrive", 9.0f);

    // The click writes satMode but leaves the button unlit until refresh() reads the parameter
    // back.
    click (button ("satMode2"));

    EXPECT_EQ (plain ("satMode"), 2.0f);
    EXPECT_FALSE (button ("satMode2").getToggleState()) << "a click does not light the button itself";

    getPage().refresh();

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (button ("satMode" + juce::String (i)).getToggleState(), i == 2) << i;

    // The undo returns satMode to 0. satDrive stays at 9, because it was set outside the command.
    ASSERT_TRUE (processor.getEditHistory().undo());
    EXPECT_EQ (plain ("satMode"), 0.0f);
    EXPECT_EQ (plain ("satDrive"), 9.0f) << "a change made outside the window is no part of the step";
}

TEST_F (FxPageTest, SliderDragStartsOpenAnUndoStepAndMostSwitchToLayerMode)
{
    // Every slider's drag is one undo step. Only the three compressor timing and ratio sliders
    // leave layerMode as it was.
    const struct { const char* id; bool convertsToLayerMode; } cases[] {
        { "satDrive", true }, { "satMix", true }, { "compAmt", true }, { "compRatio", false },
        { "compAttack", false }, { "compRelease", false }, { "clipDrive", true },
        { "limitCeil", true }, { "limitRelease", true },
    };

    getPage();

    for (const auto& c : cases)
    {
        // Each case starts over with layerMode and output at 0 and a cleared history, so its undo
        // sees only its own steps.
        setPlain ("layerMode", 0.0f);
        setPlain ("output", 0.0f);
        startCleanHistory();
        setOutputAsUserStep (-4.0f);

        auto& s = slider (c.id);
        const auto before = plain (c.id);
        ASSERT_NE (s.onDragStart, nullptr) << c.id;
        s.onDragStart();
        // The value is set 77% along the range, with synchronous notification, so the parameter
        // changes before onDragEnd closes the step.
        s.setValue (s.getMinimum() + (s.getMaximum() - s.getMinimum()) * 0.77, juce::sendNotificationSync);
        s.onDragEnd();

        EXPECT_NE (plain (c.id), before) << c.id;
        EXPECT_EQ (plain ("layerMode"), c.convertsToLayerMode ? 1.0f : 0.0f) << c.id;

        ASSERT_TRUE (processor.getEditHistory().undo()) << c.id;
        EXPECT_FLOAT_EQ (plain (c.id), before) << c.id;
        EXPECT_EQ (plain ("layerMode"), 0.0f) << c.id;
        EXPECT_NEAR (plain ("output"), -4.0f, 1.0e-3f) << c.id << ": the drag is a step of its own";
    }
}

TEST_F (FxPageTest, PanelsTakeTheThemesPanelColourAtEveryScale)
{
    // These points lie on flat parts of the live panel and the four stage panels.
    expectPanelColourAt ({ { 20, 200 }, { 24, 600 }, { 298, 600 }, { 572, 600 }, { 846, 600 } });
}

TEST_F (FxPageTest, PlotsShowTheQuarterGrid)
{
    look.applyPalette (themeTable[1]);
    const auto image = snapshot();

    // The plot background is the panel colour under 30% black, and the grid lines are the outline
    // colour at 60% over that background.
    const auto background = look.getPanelColour().overlaidWith (juce::Colours::black.withAlpha (0.3f));
    const auto grid = background.overlaidWith (look.getOutlineColour().withAlpha (0.6f));

    // The limiter plot (854, 420, 234, 120): rows at 450, 480, 510, columns at 912, 971, 1029.
    for (const auto y : { 450, 480, 510 })
    {
        EXPECT_TRUE (coloursMatch (image.getPixelAt (890, y), grid)) << "row " << y;
        // Two pixels away from each line the background must show, so the lines are less than two
        // pixels thick.
        EXPECT_TRUE (coloursMatch (image.getPixelAt (890, y + 2), background)) << "below row " << y;
    }

    for (const auto x : { 912, 971, 1029 })
    {
        EXPECT_TRUE (coloursMatch (image.getPixelAt (x, 495), grid)) << "column " << x;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (x + 2, 495), background)) << "beside column " << x;
    }
}

TEST_F (FxPageTest, ScopesDrawOneColumnPerPhysicalPixel)
{
    const juce::Rectangle<float> area { 32.0f, 144.0f, 1056.0f, 176.0f };

    // The returned count is one column per physical pixel of the area's width. That is 1056 at
    // scale 1 and 2112 at scale 2, with the image sized to match.
    for (const auto& [scale, columns] : { std::pair<float, int> { 1.0f, 1056 }, { 2.0f, 2112 } })
    {
        juce::Image image (juce::Image::ARGB, (int) (1120 * scale), (int) (400 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));

        EXPECT_EQ (paintScopeTraces (g, area, processor.getInputScope(), processor.getOutputScope(), look), columns) << scale;
    }
}

TEST_F (FxPageTest, PaintsWithBrokenReadingsAndHistories)
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

    for (auto* ring : { &ProcessorTestAccess::inputScope (processor), &ProcessorTestAccess::outputScope (processor) })
    {
        // A non-zero write index moves where the ring is read from. The NaN and -infinity values
        // sit at slots next to each other.
        ring->writeIndex = 7;
        ring->maxima[3] = notANumber;
        ring->minima[4] = -std::numeric_limits<float>::infinity();
    }

    histories.compGr.fill (notANumber);
    histories.limiterGr.fill (std::numeric_limits<float>::infinity());
    // The live compressor reading is broken too, along with both histories, and both stages are
    // switched on so they paint.
    ProcessorTestAccess::compGainReductionDb (processor) = notANumber;
    setPlain ("compOn", 1.0f);
    setPlain ("limitOn", 1.0f);

    const auto image = snapshot();
    // Painting must complete and leave the limiter panel's colour intact at this point.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (846, 600), look.getPanelColour(), 1));
}

TEST_F (FxPageTest, AnUnwrittenScopeIsAFlatLineAtTheCentre)
{
    const juce::Rectangle<float> area { 32.0f, 144.0f, 1056.0f, 176.0f };
    juce::Image image (juce::Image::ARGB, 1120, 400, true);

    {
        // This scope block destroys the Graphics before the image's pixels are read.
        juce::Graphics g (image);
        paintScopeTraces (g, area, processor.getInputScope(), processor.getOutputScope(), look);
    }

    for (const auto x : { 40, 500, 1080 })
    {
        // The centre of the area is y 232, so an antialiased line there splits its coverage
        // between rows 231 and 232. Their combined alpha must exceed one full pixel.
        EXPECT_GT (image.getPixelAt (x, 231).getAlpha() + image.getPixelAt (x, 232).getAlpha(), 255) << "line at column " << x;

        // Rows near the top and bottom edges and four pixels either side of the centre must stay
        // fully transparent.
        for (const auto y : { 146, 228, 236, 318 })
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "nothing at " << x << ", " << y;
    }
}
