/*
 * Writes window properties straight into the processor's state tree, opens the editor, and checks
 * what it shows and what it writes back. An out-of-range stored layer or page is clamped on open,
 * and the clamped value replaces the stored one. A missing page falls back on the uiFx flag, and a
 * missing theme falls back on theme 0. The last test snapshots the window for each theme and
 * compares pixels in flat areas with a radial gradient built from that theme's colours.
 */
#include "EditorFixture.h"

#include "Themes.h"

// The window reopens with the layer, page and theme stored in the plug-in state, clamped.

class WindowStateTest : public EditorFixture
{
protected:
    // Passing no undo manager means these writes add no history step.
    void store (const char* name, const juce::var& value)
    {
        processor.getParameterTree().state.setProperty (name, value, nullptr);
    }

    // Returns a void var when the property is absent.
    juce::var stored (const char* name)          { return processor.getParameterTree().state.getProperty (name); }
};

TEST_F (WindowStateTest, StoredLayerIsSelectedAndClamped)
{
    // Pairs of stored and expected layer: 7 clamps to 2 and -1 clamps to 0, so the highest layer
    // index is 2.
    const std::pair<int, int> cases[] { { 1, 1 }, { 7, 2 }, { -1, 0 } };

    for (const auto& [storedLayer, expected] : cases)
    {
        store ("uiLayer", storedLayer);
        openEditor();
        EXPECT_EQ (editor->getCurrentLayer(), expected) << storedLayer;
        EXPECT_EQ ((int) stored ("uiLayer"), expected);
        // The window has a control for the expected layer's level.
        EXPECT_NE (findControl (parameterId (expected, LayerParameter::level)), nullptr);
        closeEditor();
    }
}

TEST_F (WindowStateTest, StoredPageIsShownFallingBackOnTheFxFlag)
{
    struct Case { juce::var page; bool fx; int expected; };
    // A void page removes uiPage, so the flag decides: true gives page 1, false gives page 0. A
    // stored page wins over the flag, with 9 clamped to 2 and -4 clamped to 0.
    const Case cases[] { { juce::var(), true, 1 }, { juce::var(), false, 0 }, { 2, true, 2 }, { 9, false, 2 }, { -4, true, 0 } };

    for (const auto& c : cases)
    {
        if (c.page.isVoid())
            processor.getParameterTree().state.removeProperty ("uiPage", nullptr);
        else
            store ("uiPage", c.page);

        store ("uiFx", c.fx);
        openEditor();
        EXPECT_EQ (editor->getCurrentPage(), c.expected);
        EXPECT_EQ ((int) stored ("uiPage"), c.expected);
        // The editor rewrites uiFx to match the page it shows.
        EXPECT_EQ ((bool) stored ("uiFx"), c.expected == 1);
        EXPECT_TRUE (button (c.expected == 0 ? "tabLayers" : c.expected == 1 ? "tabFx" : "tabSettings").getToggleState());
        // UNDO is shown only on the layers page.
        EXPECT_EQ (shown (button ("undo")), c.expected == 0);
        closeEditor();
    }
}

TEST_F (WindowStateTest, SetPageClampsAndStores)
{
    openEditor();
    editor->setPage (7);
    EXPECT_EQ (editor->getCurrentPage(), 2);
    EXPECT_EQ ((int) stored ("uiPage"), 2);
    EXPECT_FALSE ((bool) stored ("uiFx"));

    editor->setPage (-3);
    EXPECT_EQ (editor->getCurrentPage(), 0);
    EXPECT_TRUE (button ("tabLayers").getToggleState());
    EXPECT_FALSE (button ("tabFx").getToggleState());
}

TEST_F (WindowStateTest, StoredThemeIsAppliedAndClamped)
{
    // A missing theme gives 0; 7 clamps to 2 and -1 to 0.
    const std::pair<juce::var, int> cases[] { { juce::var(), 0 }, { 1, 1 }, { 7, 2 }, { -1, 0 } };

    for (const auto& [storedTheme, expected] : cases)
    {
        if (storedTheme.isVoid())
            processor.getParameterTree().state.removeProperty ("theme", nullptr);
        else
            store ("theme", storedTheme);

        openEditor();
        EXPECT_EQ (editor->getThemeIndex(), expected);

        // Exactly one theme button is lit.
        for (int i = 0; i < numThemes; ++i)
            EXPECT_EQ (button ("theme" + juce::String (i)).getToggleState(), i == expected);

        closeEditor();
    }
}

TEST_F (WindowStateTest, ThemeButtonsStoreTheThemeWithoutAnUndoStep)
{
    openEditor();
    startCleanHistory();

    click (button ("theme2"));

    EXPECT_EQ (editor->getThemeIndex(), 2);
    EXPECT_EQ ((int) stored ("theme"), 2);
    // The theme goes into the state but not into the edit history.
    EXPECT_FALSE (processor.getEditHistory().canUndo());

    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getThemeIndex(), 2);
}

TEST_F (WindowStateTest, ReopeningShowsTheSameLayerAndPage)
{
    openEditor();
    click (button ("layer1"));
    click (button ("tabSettings"));
    closeEditor();

    openEditor();
    EXPECT_EQ (editor->getCurrentLayer(), 1);
    EXPECT_EQ (editor->getCurrentPage(), 2);
}

//==============================================================================
namespace
{
::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    // Each red, green and blue channel may differ by up to 3 out of 255; alpha is not compared.
    auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
        && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

juce::Colour gradientAt (const Theme& theme, juce::Point<float> point)
{
    // The radial gradient runs from colours[2] at (560, 320) to colours[3] at (0, 800). A pixel's
    // position is its distance from the centre divided by the radius, sqrt(560² + 480²) ≈ 737.6.
    const juce::ColourGradient gradient (juce::Colour (theme.colours[2]), 560.0f, 320.0f,
                                         juce::Colour (theme.colours[3]), 0.0f, 800.0f, true);
    const auto radius = gradient.point1.getDistanceFrom (gradient.point2);
    return gradient.getColourAtPosition (gradient.point1.getDistanceFrom (point) / radius);
}
} // namespace

TEST_F (WindowStateTest, FlatAreasTakeTheThemesColours)
{
    for (int index = 0; index < numThemes; ++index)
    {
        SCOPED_TRACE (index);
        const auto& theme = themeTable[(size_t) index];
        store ("theme", index);
        openEditor();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

        // Pixel (422, 300) lies about 139.4 from the centre, position ≈ 0.19; the footer at (1000,
        // 790) lies about 643.8 away, position ≈ 0.87.
        const juce::Point<float> between (422.0f, 300.0f), footer (1000.0f, 790.0f);
        EXPECT_TRUE (coloursMatch (image.getPixelAt (422, 300), gradientAt (theme, between)));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (1000, 790), gradientAt (theme, footer)));

        // The band is the gradient with black at 35% alpha laid over it.
        const juce::Point<float> band (880.0f, 50.0f);
        EXPECT_TRUE (coloursMatch (image.getPixelAt (880, 50),
                                   gradientAt (theme, band).overlaidWith (juce::Colours::black.withAlpha (0.35f))));

        const juce::Point<float> panel (440.0f, 400.0f);
        // The panel is colours[4] at 88% alpha laid over the gradient beneath it.
        const auto panelColour = juce::Colour (theme.colours[4]).withAlpha (0.88f);
        EXPECT_TRUE (coloursMatch (image.getPixelAt (440, 400), gradientAt (theme, panel).overlaidWith (panelColour)));

        closeEditor();
    }
}
