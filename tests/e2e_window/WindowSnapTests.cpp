// The plug-in's window opened through the VST3 by velunder-host snap, on the display the tests run
// under: the picture it writes, the theme it opens in, and its failures.
#include "DemoLoop.h"
#include "HostRunner.h"
#include "TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

using namespace hostrunner;

namespace
{
// The window size, in pixels, that every snap is expected to produce.
constexpr int windowWidth = 1120;
constexpr int windowHeight = 800;

// The host run's result, together with whatever picture it left. The image is invalid when no
// readable file was written.
struct Snap
{
    Result run;
    juce::Image image;
};

class WindowSnap : public ::testing::Test
{
protected:
    // The PNG is loaded even when the run failed. Failure tests can then check the image or the
    // file without a second lookup.
    Snap snap (const juce::String& name, const juce::StringArray& options)
    {
        juce::StringArray arguments { "snap", pluginPath(), folder.path (name) };
        arguments.addArray (options);

        Snap result { runHost (arguments), {} };
        result.image = juce::ImageFileFormat::loadFrom (juce::File (folder.path (name)));
        return result;
    }

    TemporaryUserHome home;   // the plug-in reads no settings or favourites of the user running the tests
    TemporaryFolder folder;
};

/** The window's background where nothing covers it: the radial gradient from the theme's centre
    colour at (560, 320) to its edge colour at (0, 800), and beyond. */
juce::Colour backgroundAt (juce::Point<float> point, juce::Colour centre, juce::Colour edge)
{
    const juce::Point<float> middle (560.0f, 320.0f);
    const auto proportion = point.getDistanceFrom (middle) / juce::Point<float> (0.0f, 800.0f).getDistanceFrom (middle);
    return centre.interpolatedWith (edge, juce::jmin (1.0f, proportion));
}

::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Alpha is ignored. Each of red, green and blue may differ by up to the tolerance, with the
    // limit included.
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " where "
                                         << expected.toDisplayString (false) << " was expected";
}

/** Margins of the LAYERS page that no panel, control or text reaches: left and right of the
    panels, and the bottom right corner beside the footer text. */
const juce::Point<int> backgroundPoints[] = { { 6, 300 }, { 6, 700 }, { 1113, 420 }, { 1112, 792 } };

struct ThemeBackground
{
    int theme;
    juce::uint32 centre, edge;
};

// Each entry pairs a theme index with the centre and edge colours it is expected to paint, in
// ARGB.
constexpr ThemeBackground themeBackgrounds[] = {
    { 0, 0xff1e3026, 0xff080d0a },   // Glow Moss
    { 2, 0xff162834, 0xff070a0d },   // Shadow Cyan
};
} // namespace

TEST_F (WindowSnap, WritesTheWindowAsAPicture)
{
    const auto result = snap ("window.png", { "--page", "0" });
    ASSERT_EQ (result.run.exitCode, 0) << result.run.output;
    ASSERT_TRUE (result.image.isValid()) << "no readable PNG: " << result.run.output;
    // The host prints the size of the window it captured as "width x height", and this line checks
    // that the printed size matches the PNG it wrote.
    EXPECT_TRUE (result.run.output.contains (juce::String (result.image.getWidth()) + " x " + juce::String (result.image.getHeight())))
        << result.run.output;

    EXPECT_EQ (result.image.getWidth(), windowWidth);
    EXPECT_EQ (result.image.getHeight(), windowHeight);
}

TEST_F (WindowSnap, OpensInTheThemeOfItsState)
{
    std::map<int, juce::Image> pictures;

    // Every theme is snapped to the same file name. Each image is loaded before the next run
    // overwrites the file.
    for (const auto& expected : themeBackgrounds)
    {
        const auto result = snap ("theme.png", { "--page", "0", "--theme", juce::String (expected.theme) });
        ASSERT_EQ (result.run.exitCode, 0) << result.run.output;
        ASSERT_TRUE (result.image.isValid()) << result.run.output;

        for (const auto point : backgroundPoints)
            EXPECT_TRUE (coloursMatch (result.image.getPixelAt (point.x, point.y),
                                       backgroundAt (point.toFloat(), juce::Colour (expected.centre), juce::Colour (expected.edge)), 3))
                << "theme " << expected.theme << " at " << point.toString();

        pictures[expected.theme] = result.image;
    }

    // Glow Moss is the green one, Shadow Cyan the blue one, wherever the background shows.
    for (const auto point : backgroundPoints)
    {
        const auto moss = pictures[0].getPixelAt (point.x, point.y);
        const auto cyan = pictures[2].getPixelAt (point.x, point.y);
        EXPECT_GT (moss.getGreen() - moss.getBlue(), cyan.getGreen() - cyan.getBlue()) << point.toString();
    }
}

TEST_F (WindowSnap, OpensOnThePageOfItsState)
{
    const auto layers = snap ("layers.png", { "--page", "0" });
    const auto fx = snap ("fx.png", { "--page", "1" });
    ASSERT_EQ (layers.run.exitCode, 0) << layers.run.output;
    ASSERT_EQ (fx.run.exitCode, 0) << fx.run.output;

    // The pages share the top bar and differ below it.
    int differingBelowTopBar = 0;
    // Samples every fourth pixel in each direction: 165 rows × 270 columns = 44550 points. At
    // least 1000 of them must differ between the two pages.
    for (int y = 110; y < 770; y += 4)
        for (int x = 20; x < 1100; x += 4)
            if (layers.image.getPixelAt (x, y) != fx.image.getPixelAt (x, y))
                ++differingBelowTopBar;

    EXPECT_GT (differingBelowTopBar, 1000);
}

TEST_F (WindowSnap, SnapsWhilePlayingAFile)
{
    auto loop = makeDemoLoop();
    // Cuts the loop to half a second, keeping its existing content, so the run stays short.
    loop.setSize (2, (int) demoLoopSampleRate / 2, true);
    writeWav (folder.path ("loop.wav"), loop, demoLoopSampleRate);

    const auto result = snap ("playing.png", { "--in", folder.path ("loop.wav"), "--block", "256", "--set", "limitOn=1" });
    ASSERT_EQ (result.run.exitCode, 0) << result.run.output;
    ASSERT_TRUE (result.image.isValid()) << result.run.output;
    EXPECT_EQ (result.image.getWidth(), windowWidth);
}

TEST_F (WindowSnap, FailsWithOneClearLine)
{
    // Each case must fail with exit code 2 and print the given message on one line, without
    // leaving a PNG behind.
    struct Case { const char* what; juce::StringArray options; const char* message; };
    const Case cases[] = {
        { "page out of range", { "--page", "3" }, "--page must be between 0 and 2" },
        { "negative theme", { "--theme", "-1" }, "--theme must be between 0 and 2" },
        { "unknown option", { "--zoom", "2" }, "unknown option --zoom" },
        { "unknown parameter", { "--set", "nonsense=1" }, "unknown parameter" },
        { "missing input", { "--in", "absent.wav" }, "cannot read input" },
    };

    for (const auto& c : cases)
    {
        const auto result = snap ("failed.png", c.options);
        EXPECT_EQ (result.run.exitCode, 2) << c.what;
        EXPECT_TRUE (result.run.output.contains (c.message)) << c.what << ": " << result.run.output;
        // The output is trimmed first, so a trailing newline does not count as a second line.
        EXPECT_EQ (juce::StringArray::fromLines (result.run.output.trim()).size(), 1) << c.what << ": " << result.run.output;
        EXPECT_FALSE (juce::File (folder.path ("failed.png")).exists()) << c.what;
    }
}

TEST_F (WindowSnap, FailsClearlyWithoutADisplay)
{
    const juce::String display (std::getenv ("DISPLAY"));
    // DISPLAY is put back right after the snap, before any expectation runs, so the tests after
    // this one see it again. An empty or absent DISPLAY is left unset.
    unsetenv ("DISPLAY");
    const auto result = snap ("nodisplay.png", {});
    if (display.isNotEmpty())
        setenv ("DISPLAY", display.toRawUTF8(), 1);

    EXPECT_EQ (result.run.exitCode, 2);
    EXPECT_TRUE (result.run.output.contains ("no X display")) << result.run.output;
}
