/*
 * Pixel tests for how controls look in every theme. The helpers render the whole editor to an
 * image and read single pixels in window coordinates. To see what lies behind a control, they hide
 * it briefly. Colours are compared by the sum of their channel differences. One test records each
 * disabled button's colour against its backdrop, enables the button, and requires the enabled
 * colour to stand out at least twice as far. The other checks that a solo button's on state
 * differs clearly from its off state and from the layer button underneath.
 */
#include "EditorFixture.h"

#include "Themes.h"

#include <cstdlib>
#include <functional>

// What a control shows must tell what it does: a disabled control is drawn faded, and a layer's
// solo button shows on and off apart also on its lit layer button. Every theme.

class ControlDrawingTest : public EditorFixture
{
protected:
    // Renders the full editor at scale 1 on each call, so the point is in window coordinates and
    // reflects any visibility change made just before.
    juce::Colour pixelAt (juce::Point<int> point)
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f).getPixelAt (point.x, point.y);
    }

    /** A point of a button's flat fill: left of its centred text, between its rounded corners. */
    juce::Point<int> fillPoint (const juce::Component& c) const
    {
        const auto bounds = windowBoundsOf (c);
        // Three pixels in from the left edge avoids the rounded corners; the vertical centre is
        // usually clear of text, which sits in the middle horizontally.
        return { bounds.getX() + 3, bounds.getCentreY() };
    }

    /** What lies behind a control at `point`. */
    juce::Colour backdropAt (juce::Component& c, juce::Point<int> point)
    {
        // The control is hidden so the snapshot shows whatever it covers, and is shown again so
        // the later snapshots include it.
        c.setVisible (false);
        const auto colour = pixelAt (point);
        c.setVisible (true);
        return colour;
    }

    // City-block distance over red, green and blue, from 0 to 765; alpha is ignored. For example,
    // (10, 20, 30) against black gives 60.
    static int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
               + std::abs ((int) a.getBlue() - (int) b.getBlue());
    }

    void showTheme (int theme)
    {
        // The theme button's click switches the look; refresh then redraws the editor before any
        // pixel is read.
        click (button ("theme" + juce::String (theme)));
        editor->refresh();
    }
};

TEST_F (ControlDrawingTest, ADisabledButtonIsDrawnFadedTowardsWhatLiesBehind)
{
    struct Case
    {
        const char* id;
        std::function<void()> enable;
    };

    // Each id starts disabled in a fresh editor; its lambda is what enables it.
    const Case cases[] {
        { "l1user", [this] { giveOneShot (0); } },
        { "undo",   [this] { click (button ("l2solo")); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // A new editor per case, closed at the end of the loop, so one case's enabling does not
        // carry into the next case's disabled state.
        openEditor();
        auto& target = button (c.id);
        const auto point = fillPoint (target);
        std::array<juce::Colour, numThemes> disabled, backdrop;

        // Disabled colours and backdrops are collected for every theme first, because enabling the
        // control is done once, between the two passes.
        for (int theme = 0; theme < numThemes; ++theme)
        {
            showTheme (theme);
            ASSERT_FALSE (target.isEnabled());
            disabled[(size_t) theme] = pixelAt (point);
            backdrop[(size_t) theme] = backdropAt (target, point);
        }

        c.enable();

        for (int theme = 0; theme < numThemes; ++theme)
        {
            SCOPED_TRACE (themeTable[(size_t) theme].name);
            showTheme (theme);
            ASSERT_TRUE (target.isEnabled());
            const auto enabled = pixelAt (point);
            const auto behind = backdrop[(size_t) theme];

            EXPECT_GE (distance (enabled, behind), 20) << enabled.toDisplayString (true) << " on " << behind.toDisplayString (true);
            // The disabled colour may lie at most half as far from the backdrop as the enabled
            // one. For example, if enabled is 100 away, disabled must be 50 or closer.
            EXPECT_LE (2 * distance (disabled[(size_t) theme], behind), distance (enabled, behind))
                << disabled[(size_t) theme].toDisplayString (true) << " against " << enabled.toDisplayString (true);
        }

        closeEditor();
    }
}

TEST_F (ControlDrawingTest, SoloOnAndOffDifferOnALitLayerButtonAsOnAnUnlitOne)
{
    openEditor();
    auto& solo = button ("l1solo");
    auto& layerButton = button ("layer0");
    const auto layerBounds = windowBoundsOf (layerButton);
    // Four pixels in from the layer button's right edge and 12 down. This point is assumed to show
    // the layer button's own fill where the solo button sits.
    const juce::Point<int> layerFill { layerBounds.getRight() - 4, layerBounds.getY() + 12 };

    for (int theme = 0; theme < numThemes; ++theme)
    {
        SCOPED_TRACE (themeTable[(size_t) theme].name);
        showTheme (theme);

        // Selecting layer 0 lights layer0; selecting layer 1 leaves layer0 unlit, so both looks of
        // the layer button are tested.
        for (int selected : { 0, 1 })
        {
            SCOPED_TRACE (selected == 0 ? "lit" : "unlit");
            click (button ("layer" + juce::String (selected)));
            ASSERT_EQ (layerButton.getToggleState(), selected == 0);
            ASSERT_FALSE (solo.getToggleState());

            const auto off = pixelAt (fillPoint (solo));
            const auto underneath = pixelAt (layerFill);
            click (solo);
            ASSERT_TRUE (solo.getToggleState());
            const auto on = pixelAt (fillPoint (solo));
            // The second click turns solo off again, so the next pass starts with solo off, as the
            // assertion at its start requires.
            click (solo);

            EXPECT_GE (distance (on, underneath), 60) << on.toDisplayString (true) << " on " << underneath.toDisplayString (true);
            EXPECT_GE (distance (on, off), 60) << on.toDisplayString (true) << " against " << off.toDisplayString (true);
        }
    }
}
