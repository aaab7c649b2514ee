/*
 * Checks that every kind of text button, status or plain and on or off, is drawn clearly fainter
 * while disabled in every theme. The button sits inside a black backdrop, so the sum of the centre
 * pixel's channels measures how much of the fill shows. Each case snapshots the same button
 * enabled and then disabled and compares the two sums.
 */
#include "LookTestSupport.h"

#include <Themes.h>

#include <cstdlib>

namespace
{
/** A button without text on a black backdrop, drawn with the look: its centre shows the fill. */
class DisabledDrawing : public LookTest
{
protected:
    DisabledDrawing()
    {
        // The look is set on the backdrop only; the child button draws with it because it inherits
        // its parent's look.
        backdrop.setLookAndFeel (&look);
        backdrop.setBounds (0, 0, 100, 50);
        button.setBounds (10, 10, 80, 30);
        backdrop.addAndMakeVisible (button);
    }

    ~DisabledDrawing() override
    {
        backdrop.setLookAndFeel (nullptr);
    }

    juce::Colour fillAtCentre()
    {
        // The button spans (10, 10) to (90, 40), so the backdrop's centre (50, 25) is the button's
        // centre.
        return backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f).getPixelAt (50, 25);
    }

    /** How far a colour stands out from the black backdrop. */
    static int brightness (juce::Colour c)   { return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue(); }

    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    Backdrop backdrop;
    juce::TextButton button;
};

TEST_F (DisabledDrawing, EveryKindOfButtonIsFadedWhileDisabledInEveryTheme)
{
    struct Case { const char* name; bool status, on; };
    const Case cases[] { { "status on", true, true }, { "status off", true, false },
                         { "plain on", false, true }, { "plain off", false, false } };

    for (const auto& theme : themeTable)
    {
        look.applyPalette (theme);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (theme.name) + ", " + c.name);
            button.getProperties().set ("status", c.status);
            button.setToggleState (c.on, juce::dontSendNotification);

            button.setEnabled (true);
            const auto enabled = fillAtCentre();
            button.setEnabled (false);
            const auto disabled = fillAtCentre();

            // The enabled fill needs a channel sum of at least 20 to show against black, and the
            // disabled fill may have at most half of it: an enabled sum of 120 allows at most 60
            // when disabled.
            EXPECT_GE (brightness (enabled), 20) << enabled.toDisplayString (true);
            EXPECT_LE (2 * brightness (disabled), brightness (enabled))
                << disabled.toDisplayString (true) << " against " << enabled.toDisplayString (true);
        }
    }
}
} // namespace
