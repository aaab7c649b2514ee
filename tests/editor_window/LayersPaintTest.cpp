/*
 * Pixel tests for the LAYERS page drawings and their repaint regions. The first fixture opens the
 * editor, sets processor readings through the test access class, refreshes as one timer tick
 * would, and reads pixels from a whole-window snapshot. Only flat areas are sampled, so exact or
 * near-exact colour matches hold. The second fixture installs an image that records every area the
 * editor invalidates. This checks that each tick marks only the changed drawing, that a tick with
 * nothing new marks nothing, and that the marked area stays under an eighth of the window.
 */
#include "ProcessorTestAccess.h"
#include "EditorFixture.h"

#include "LevelMeters.h"
#include "VlLook.h"

#include <limits>

// Pixels of the LAYERS page's live drawings, read from flat areas only: the level meters and the
// threshold marker, the layer's waveform and the envelope's level bar.

namespace
{
constexpr int inRow = 219, outRow = 241;    // middle rows of the IN and OUT tracks
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** Whether two colours differ by at most `tolerance` in each channel. */
bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    if (near (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " instead of " << expected.toDisplayString (false);
}
} // namespace

class LayersPaintTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
        // Throws std::bad_cast if the editor's LookAndFeel is not a VlLook, which stops the test
        // before any colour is read.
        look = &dynamic_cast<VlLook&> (editor->getLookAndFeel());
    }

    /** The window as the next timer tick leaves it. */
    juce::Image tickAndSnapshot()
    {
        // refresh stands in for the timer tick, so readings set just before appear in the
        // snapshot.
        editor->refresh();
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    static juce::Colour pixel (const juce::Image& image, int x, int y)   { return image.getPixelAt (x, y); }

    VlLook* look = nullptr;
};

TEST_F (LayersPaintTest, SilentMetersShowBareTracksInTheOutlineColour)
{
    ProcessorTestAccess::inputLevel (processor) = 0.0f;
    ProcessorTestAccess::outputLevel (processor) = 0.0f;
    // -60 dB puts the threshold marker at x 800, at the very left, where its shading covers
    // nothing of the sampled points.
    setPlain ("threshold", -60.0f);

    const auto image = tickAndSnapshot();

    // Every sampled x lies inside the track (800 to 1090), away from both ends.
    for (int x : { 805, 900, 1000, 1085 })
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (sameColour (pixel (image, x, inRow), look->getOutlineColour()));
        EXPECT_TRUE (sameColour (pixel (image, x, outRow), look->getOutlineColour()));
    }
}

TEST_F (LayersPaintTest, AMetersFillEndsAtItsLevelOnTheMinus60To0DbScale)
{
    struct Case { float level; float fillEnd; };
    // Fill end = 800 + 290 × fraction. For example, 0.1 is -20 dB: 800 + 290 × 40/60 ≈ 993.3,
    // rounded to 993.
    const Case cases[] {
        { 1.0f, 1090.0f },                        // 0 dB fills the track
        { 4.0f, 1090.0f },                        // above 0 dB too
        { 0.1f, 800.0f + 290.0f * 40.0f / 60.0f },  // -20 dB: two thirds
        { 0.01f, 800.0f + 290.0f * 20.0f / 60.0f }, // -40 dB: one third
        { 0.0005f, 800.0f },                      // below -60 dB: empty
        { 0.0f, 800.0f },
        { -0.5f, 800.0f },
        { notANumber, 800.0f },                   // nonsense readings leave the meter empty
        { infinity, 800.0f },
    };

    setPlain ("threshold", -60.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        ProcessorTestAccess::inputLevel (processor) = c.level;
        ProcessorTestAccess::outputLevel (processor) = c.level;
        const auto image = tickAndSnapshot();
        const int end = juce::roundToInt (c.fillEnd);

        // The point 4 pixels inside the fill is checked only when it still falls on the track. A
        // fill ending at 800 has nothing to check.
        if (end > 803)
        {
            EXPECT_TRUE (sameColour (pixel (image, end - 4, outRow), look->getAccentColour()));
            // The OUT meter fills in the accent colour and the IN meter in the secondary text
            // colour.
            EXPECT_TRUE (sameColour (pixel (image, end - 4, inRow), look->getSecondaryTextColour()));
        }

        // Below 1086, end + 4 is still on the track, so the unfilled part can be checked.
        if (end < 1086)
        {
            EXPECT_TRUE (sameColour (pixel (image, end + 4, outRow), look->getOutlineColour()));
            EXPECT_TRUE (sameColour (pixel (image, end + 4, inRow), look->getOutlineColour()));
        }
    }
}

TEST_F (LayersPaintTest, TheThresholdMarkerStandsAtItsLevelAndShadesTheTrackLeftOfIt)
{
    ProcessorTestAccess::inputLevel (processor) = 0.0f;

    // -6 dB lies 54 dB above the floor: 800 + 290 × 54/60 = 1061.
    for (const auto& [db, x] : { std::pair { -60.0f, 800 }, { -30.0f, 945 }, { -6.0f, 1061 } })
    {
        SCOPED_TRACE (db);
        setPlain ("threshold", db);
        const auto image = tickAndSnapshot();

        // The handle reaches below the track, where only the panel lies around it.
        EXPECT_TRUE (sameColour (pixel (image, x, 226), look->getTextColour()));
        // Six pixels to either side must differ from the handle by more than 40 in some channel,
        // so the handle is narrow and stands out.
        EXPECT_FALSE (near (pixel (image, x + 6, 226), look->getTextColour(), 40));
        EXPECT_FALSE (near (pixel (image, x - 6, 226), look->getTextColour(), 40));

        // Left of the marker, the track is the outline colour darkened by 35% black. The check is
        // skipped when the marker is too close to the left edge to leave 8 pixels.
        if (x > 810)
        {
            EXPECT_TRUE (sameColour (pixel (image, x - 8, inRow),
                                     look->getOutlineColour().overlaidWith (juce::Colours::black.withAlpha (0.35f)), 2));
        }

        if (x < 1080)
        {
            EXPECT_TRUE (sameColour (pixel (image, x + 8, inRow), look->getOutlineColour()));
        }
    }
}

TEST_F (LayersPaintTest, TheMarkerTakesTheAccentColourWhileDragged)
{
    auto& handle = control ("thresholdHandle");
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto event = [&] (int windowX)
    {
        // Converts the window point into the handle's own coordinates; y 215 is on the track row
        // used for dragging.
        const auto position = handle.getLocalPoint (editor.get(), juce::Point<float> ((float) windowX, 215.0f));
        return juce::MouseEvent (source, position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &handle, &handle,
                                 juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false);
    };

    // The mouse handlers are called directly, so no real pointer input is needed. The snapshot
    // shows the pressed state.
    handle.mouseDown (event (945));
    auto image = tickAndSnapshot();
    EXPECT_TRUE (sameColour (pixel (image, 945, 226), look->getAccentColour()));

    handle.mouseUp (event (945));
    image = tickAndSnapshot();
    EXPECT_TRUE (sameColour (pixel (image, 945, 226), look->getTextColour()));
}

TEST_F (LayersPaintTest, WaveformColumnsShowTheOneShotsPeaksAroundTheCentreLine)
{
    // Silent first half, then a steady level that the thumbnail scales to 1.
    auto sample = std::make_unique<UserSample>();
    for (auto& channel : sample->channels)
    {
        channel.assign (4800, 0.0f);
        // The flat 0.5 in the second half is the steady level the thumbnail scales to full height.
        std::fill (channel.begin() + 2400, channel.end(), 0.5f);
    }
    ProcessorTestAccess::installUserSample (processor, 0, std::move (sample));
    setPlain ("l1user", 1.0f);

    const auto image = tickAndSnapshot();
    const auto background = pixel (image, 30, 222);   // the preview's margin left of the first column
    // The wave colour is the secondary text colour at 80% alpha drawn over the margin's
    // background.
    const auto wave = background.overlaidWith (look->getSecondaryTextColour().withAlpha (0.8f));
    // Columns start at x 32. Column 50 falls in the silent half and column 300 in the loud half.
    const int silentColumn = 32 + 50, fullColumn = 32 + 300;

    // Background and wave must clearly differ, or the matches below would prove nothing.
    EXPECT_FALSE (near (background, wave, 10));
    EXPECT_TRUE (sameColour (pixel (image, silentColumn, 222), background, 2));
    EXPECT_TRUE (sameColour (pixel (image, silentColumn, 211), wave, 2)) << "silence leaves a one-pixel line";
    // Two pixels below the centre line is already background, so silence draws only one pixel.
    EXPECT_TRUE (sameColour (pixel (image, silentColumn, 213), background, 2));

    for (int y : { 203, 211, 222, 231 })
        EXPECT_TRUE (sameColour (pixel (image, fullColumn, y), wave, 2)) << y;

    EXPECT_TRUE (sameColour (pixel (image, fullColumn, 234), background, 2)) << "a full column spans 42 pixels";
}

TEST_F (LayersPaintTest, TheLevelBarFollowsTheLayersLevelAndIgnoresNonsense)
{
    // Pixel 1085 lies inside the bar's x range of 1084 to 1087; pixel 1088 lies just outside and
    // shows the background.
    const auto barPixel = [] (const juce::Image& image) { return image.getPixelAt (1085, 570); };
    const auto besideBar = [] (const juce::Image& image) { return image.getPixelAt (1088, 570); };

    ProcessorTestAccess::layerLevels (processor)[0] = 1.0f;
    auto image = tickAndSnapshot();
    EXPECT_TRUE (sameColour (barPixel (image), look->getDimTextColour())) << "dim while the envelope is off";

    setPlain ("l1adsr", 1.0f);
    image = tickAndSnapshot();
    EXPECT_TRUE (sameColour (barPixel (image), look->getAccentColour()));

    // At y 570, a full bar (top 564) covers the pixel, but a half bar (top 594) or the 1-pixel
    // minimum used for 0, NaN and infinity does not. The pixel must then match its neighbour.
    for (float level : { 0.0f, 0.5f, notANumber, infinity })
    {
        SCOPED_TRACE (level);
        ProcessorTestAccess::layerLevels (processor)[0] = level;
        image = tickAndSnapshot();
        EXPECT_TRUE (sameColour (barPixel (image), besideBar (image), 2)) << "the background's gradient only";
    }
}

TEST_F (LayersPaintTest, ThemesAndLayersRedrawTheKeptPictures)
{
    ProcessorTestAccess::outputLevel (processor) = 1.0f;
    ProcessorTestAccess::layerLevels (processor)[1] = 1.0f;
    setPlain ("l1adsr", 0.0f);
    setPlain ("l2adsr", 1.0f);
    // Theme 0 is set explicitly, so the accent compared later comes from a known starting theme.
    editor->applyTheme (0);

    auto image = tickAndSnapshot();
    const auto firstAccent = look->getAccentColour();
    EXPECT_TRUE (sameColour (pixel (image, 1000, outRow), firstAccent));
    EXPECT_FALSE (near (pixel (image, 1085, 570), firstAccent, 10)) << "layer 1's level is 0";

    // Before any tick.
    editor->applyTheme (2);
    // A snapshot taken without refresh checks that applyTheme alone redraws the kept meter picture
    // in the new accent.
    image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_FALSE (near (look->getAccentColour(), firstAccent, 10));
    EXPECT_TRUE (sameColour (pixel (image, 1000, outRow), look->getAccentColour()));

    // Selecting layer 2, whose level was set to 1 with its envelope on, must redraw the level bar
    // without a tick.
    editor->selectLayer (1);
    image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (sameColour (pixel (image, 1085, 570), look->getAccentColour())) << "layer 2's envelope is on, at full level";
}

//==============================================================================
/** Collects the areas the window marks for repainting. */
class RepaintWatch : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    // Treats a full invalidation as the whole 1120 × 800 window, so it fails the size bound in the
    // repaint test.
    bool invalidateAll() override                                 { region.add ({ 0, 0, 1120, 800 }); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override   { region.add (area); return true; }
    void releaseResources() override {}

    juce::RectangleList<int> region;
};

class LayersRepaintTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The existing comment's rule is why the editor is made visible before the watch is
        // installed.
        openEditor().setVisible (true);   // hidden components mark nothing for repainting
        watch = new RepaintWatch();
        // The editor owns the watch from here on; TearDown detaches it, which deletes it, before
        // the editor is destroyed.
        editor->setCachedComponentImage (watch);
        // Ticks before the test so that the starting state has already been drawn and the first
        // test tick marks only real changes.
        tick();
        tick();
    }

    void TearDown() override
    {
        editor->setCachedComponentImage (nullptr);
    }

    /** The area one timer tick marked for repainting. */
    juce::RectangleList<int> tick()
    {
        // Cleared before the refresh, so the returned region holds only what this tick marked.
        watch->region.clear();
        editor->refresh();
        return watch->region;
    }

    RepaintWatch* watch = nullptr;
};

TEST_F (LayersRepaintTest, ATickWithNothingChangedRepaintsNothing)
{
    EXPECT_TRUE (tick().isEmpty());
}

TEST_F (LayersRepaintTest, ATickRepaintsOnlyWhatChanged)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        juce::Rectangle<int> mustCover;
    };

    // Each change is paired with the area its drawing occupies. For example, the layer level bar
    // {1084, 564, 3, 60} is the full bar from the geometry test.
    const Case cases[] {
        { "input level", [this] { ProcessorTestAccess::inputLevel (processor) = 0.3f; }, { 800, 216, 290, 7 } },
        { "output level", [this] { ProcessorTestAccess::outputLevel (processor) = 0.3f; }, { 800, 238, 290, 7 } },
        { "threshold", [this] { setPlain ("threshold", -20.0f); }, { 800, 207, 290, 21 } },
        { "pitch", [this] { ProcessorTestAccess::pitchHz (processor) = 330.0f; }, { 754, 324, 336, 20 } },
        { "layer level", [this] { ProcessorTestAccess::layerLevels (processor)[0] = 0.7f; }, { 1084, 564, 3, 60 } },
        { "envelope", [this] { setPlain ("l1attack", 50.0f); }, { 674, 548, 416, 88 } },
        { "sound", [this] { setPlain ("l1tex", 40.0f); }, { 28, 184, 376, 54 } },
        { "sound of another layer", [this] { setPlain ("l3tex", 41.0f); }, { 282, 130, 122, 46 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        const auto region = tick();

        EXPECT_TRUE (region.containsRectangle (c.mustCover));
        // The marked region's bounding box must stay under one eighth of the window, 112000 square
        // pixels, so a tick does not repaint everything.
        EXPECT_LT (region.getBounds().getWidth() * region.getBounds().getHeight(), 1120 * 800 / 8);
        // A second tick must mark nothing, which shows that the first tick stored the new reading.
        EXPECT_TRUE (tick().isEmpty()) << "the next tick finds nothing new";
    }
}
