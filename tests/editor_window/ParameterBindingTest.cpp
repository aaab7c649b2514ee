/*
 * Checks that the editor's controls are attached to the processor's parameters in both directions
 * and follow the selected layer. Tests find a control by parameter id, move it by a click or a
 * drag, and read the parameter back with plain(). Other tests set the parameter and read the
 * control. Layer ids are "l" plus a one-based layer number plus a suffix, while selectLayer and
 * the uiLayer state property use the zero-based index. The browser tests check that selecting a
 * layer moves the sound browser to the category and page of that layer's sound.
 */
#include "EditorFixture.h"

#include "SoundTable.h"

namespace
{
/** The parameters the LAYERS page edits through an attached control while `layer` is selected. */
juce::StringArray layersPageParameters (int layer)
{
    // These ids are not tied to the selected layer.
    juce::StringArray ids { "shadow", "threshold", "ghostGate", "mix", "output", "gainMatch", "delta" };

    // The on and solo toggles of all three layers are included whichever layer is selected.
    for (int n = 1; n <= 3; ++n)
    {
        ids.add ("l" + juce::String (n) + "on");
        ids.add ("l" + juce::String (n) + "solo");
    }

    for (const char* suffix : { "level", "adsr", "attack", "decay", "sustain", "release", "transpose", "fine",
                                "tightness", "pitchLock", "snap", "tone", "distance", "width", "low", "mid",
                                "high", "track", "user", "root" })
        ids.add ("l" + juce::String (layer + 1) + suffix);

    return ids;
}
} // namespace

TEST_F (EditorFixture, EveryLayersParameterHasAControlThatMovesIt)
{
    // Layers 0 and 2, the two layers tested below, each get a one-shot before the window opens.
    giveOneShot (0);
    giveOneShot (2);
    openEditor();

    for (int layer : { 0, 2 })
    {
        editor->selectLayer (layer);

        for (const auto& id : layersPageParameters (layer))
        {
            SCOPED_TRACE (id);
            auto* parameter = processor.getParameterTree().getParameter (id);
            ASSERT_NE (parameter, nullptr);

            // Only toggles are found as buttons. Every other id must resolve to a slider, or
            // slider() fails.
            if (auto* toggle = findControl<juce::Button> (id))
            {
                // A toggle parameter counts as on above 0.5.
                const bool before = plain (id) > 0.5f;
                EXPECT_EQ (toggle->getToggleState(), before);
                // The control is forced enabled so that a control disabled in the current state
                // still receives the click.
                toggle->setEnabled (true);
                click (*toggle);
                EXPECT_EQ (plain (id) > 0.5f, ! before);
                EXPECT_EQ (toggle->getToggleState(), ! before);
            }
            else
            {
                auto& knob = slider (id);
                // Moves to 80% of the travel if the knob sits below half, else to 20%, so the drag
                // always changes the value. For example, a knob at 10% goes to 80%.
                const double target = knob.proportionOfLengthToValue (knob.valueToProportionOfLength (knob.getValue()) < 0.5 ? 0.8 : 0.2);
                knob.setEnabled (true);
                drag (knob, target);
                // The expectation passes the target through the parameter's own 0..1 mapping and
                // back, so any snapping of the parameter's range applies to it too.
                EXPECT_NEAR (plain (id), parameter->convertFrom0to1 (parameter->convertTo0to1 ((float) target)), 1.0e-3f);
            }
        }
    }
}

// Checks the reverse direction: setting a parameter moves its attached control.
TEST_F (EditorFixture, ParameterChangesMoveTheirControls)
{
    openEditor();
    setPlain ("mix", 25.0f);
    setPlain ("l1level", 10.0f);
    setPlain ("delta", 1.0f);

    EXPECT_DOUBLE_EQ (slider ("mix").getValue(), 25.0);
    EXPECT_DOUBLE_EQ (slider ("l1level").getValue(), 10.0);
    EXPECT_TRUE (button ("delta").getToggleState());
}

TEST_F (EditorFixture, SelectingALayerRebindsItsControlsWithoutChangingAnything)
{
    openEditor();
    setPlain ("l1level", 20.0f);
    setPlain ("l3level", 90.0f);
    // Kept so the later drag can be shown to leave the unselected middle layer alone.
    const float secondLevel = plain ("l2level");
    // History starts empty here, so any entry after the click would come from rebinding.
    startCleanHistory();

    click (button ("layer2"));

    EXPECT_EQ (editor->getCurrentLayer(), 2);
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("uiLayer"), 2);
    // After selecting index 2, the first layer's controls no longer exist, and the third layer's
    // controls show its stored value.
    EXPECT_EQ (findControl ("l1level"), nullptr);
    EXPECT_DOUBLE_EQ (slider ("l3level").getValue(), 90.0);
    EXPECT_FLOAT_EQ (plain ("l1level"), 20.0f);
    EXPECT_FLOAT_EQ (plain ("l3level"), 90.0f);
    EXPECT_FALSE (processor.getEditHistory().canUndo());

    drag (slider ("l3level"), 40.0);
    EXPECT_FLOAT_EQ (plain ("l3level"), 40.0f);
    EXPECT_FLOAT_EQ (plain ("l1level"), 20.0f);
    EXPECT_FLOAT_EQ (plain ("l2level"), secondLevel);
}

// l1solo belongs to layer 0's strip. Clicking it while layer 2 is selected flips only that toggle
// and leaves the selection alone.
TEST_F (EditorFixture, LayerStripTogglesKeepTheirOwnLayer)
{
    openEditor();
    editor->selectLayer (2);
    const bool soloBefore = plain ("l1solo") > 0.5f;

    click (button ("l1solo"));

    EXPECT_EQ (plain ("l1solo") > 0.5f, ! soloBefore);
    EXPECT_EQ (editor->getCurrentLayer(), 2);
}

TEST_F (EditorFixture, SelectingALayerShowsTheCategoryPageOfItsSound)
{
    // Set before the window opens, so the browser must work out the pages from the stored state.
    setPlain ("l2tex", 151.0f);
    setPlain ("l1tex", 24.0f);
    openEditor();

    editor->selectLayer (1);
    const auto& browser = editor->getLayersPage().getSoundBrowser();
    EXPECT_EQ (browser.getCategory(), 4);
    // Page 3 of 4 is the last page, so next is disabled and previous is enabled.
    EXPECT_EQ (browser.getPage(), 3);
    EXPECT_EQ (browser.getPageCount(), 4);
    EXPECT_TRUE (button ("category4").getToggleState());
    EXPECT_TRUE (shown (button ("sound151")));
    EXPECT_EQ (windowBoundsOf (button ("sound151")), juce::Rectangle<int> (282, 371, 122, 28));
    EXPECT_TRUE (button ("soundPrev").isEnabled());
    EXPECT_FALSE (button ("soundNext").isEnabled());

    editor->selectLayer (0);
    EXPECT_EQ (browser.getCategory(), 5);
    // Sound 24 lies on page 0, the first page, so previous is disabled.
    EXPECT_EQ (browser.getPage(), 0);
    EXPECT_TRUE (button ("category5").getToggleState());
    EXPECT_TRUE (shown (button ("sound24")));
    EXPECT_FALSE (button ("soundPrev").isEnabled());
}

// On the FX page, selecting a layer still moves the browser's page, but no sound button becomes
// visible.
TEST_F (EditorFixture, SelectingALayerOnAnotherPageKeepsEverySoundHidden)
{
    setPlain ("l2tex", 151.0f);
    openEditor();
    editor->setPage (1);

    editor->selectLayer (1);

    EXPECT_EQ (editor->getLayersPage().getSoundBrowser().getPage(), 3);

    for (int j = 0; j < numSounds; ++j)
        EXPECT_FALSE (button ("sound" + juce::String (j)).isVisible()) << j;
}

TEST_F (EditorFixture, EachCategoryPagesThroughItsOwnSoundsOnly)
{
    openEditor();
    const int expectedPages[] { 2, 2, 2, 3, 4, 3 };
    // Maps each category button to the category value stored in soundTable. Buttons 4 and 5 hold
    // table categories 5 and 4.
    const int tableCategory[] { 0, 1, 2, 3, 5, 4 };

    for (int category = 0; category < 6; ++category)
    {
        SCOPED_TRACE (category);
        click (button ("category" + juce::String (category)));
        int pages = 1;
        int shown = 0;

        // Pages forward until next is disabled, counting pages and checking that each visible
        // sound belongs to the category.
        for (;;)
        {
            for (int j = 0; j < numSounds; ++j)
            {
                if (button ("sound" + juce::String (j)).isVisible())
                {
                    EXPECT_EQ (soundTable[(size_t) j].category, tableCategory[category]) << j;
                    ++shown;
                }
            }

            if (! button ("soundNext").isEnabled())
                break;

            click (button ("soundNext"));
            ++pages;
        }

        EXPECT_EQ (pages, expectedPages[category]);
        int inTable = 0;

        for (const auto& sound : soundTable)
            inTable += sound.category == tableCategory[category] ? 1 : 0;

        // The total shown over all pages must equal the number of table entries with that
        // category.
        EXPECT_EQ (shown, inTable);
    }
}
