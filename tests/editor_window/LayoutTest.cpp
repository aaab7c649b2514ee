/*
 * Checks the editor window's fixed size and where each control sits, using the EditorFixture
 * helpers. One test walks a table of control ids, window rectangles and texts. For each entry it
 * finds the control by id and compares its window bounds, whether it is shown, and its text. Other
 * tests click the tabs or set pages directly and check which controls each page shows. They also
 * check that the hidden save and load buttons stay hidden and that the sound browser shows one
 * page of sound buttons at a time.
 */
#include "EditorFixture.h"

#include "SoundTable.h"

namespace
{
// One expected control. A nullptr text skips the text check, while "" requires an empty text.
struct Placement
{
    const char* id;
    juce::Rectangle<int> bounds;
    const char* text;
};

// Every entry must be shown on the page openEditor starts on, because the test checks shown() for
// each one without switching pages.
const Placement placements[] {
    { "presetPrev", { 324, 14, 26, 28 }, "<" },
    { "presetName", { 354, 14, 216, 28 }, nullptr },
    { "favourite", { 572, 14, 26, 28 }, nullptr },
    { "presetNext", { 602, 14, 26, 28 }, ">" },
    { "slotA", { 642, 14, 28, 28 }, "A" },
    { "slotB", { 674, 14, 28, 28 }, "B" },
    { "copy", { 706, 14, 48, 28 }, "COPY" },
    { "topSave", { 762, 14, 56, 28 }, "SAVE" },
    { "theme0", { 1044, 20, 16, 16 }, "" },
    { "theme2", { 1090, 20, 16, 16 }, "" },
    { "tabLayers", { 16, 66, 116, 28 }, "LAYERS" },
    { "tabFx", { 138, 66, 116, 28 }, "FX" },
    { "tabSettings", { 260, 66, 116, 28 }, "SETTINGS" },
    { "layer0", { 28, 130, 122, 46 }, "" },
    { "layer2", { 282, 130, 122, 46 }, "" },
    { "l1on", { 33, 134, 38, 18 }, nullptr },
    { "l3on", { 287, 134, 38, 18 }, nullptr },
    { "l2solo", { 251, 134, 20, 18 }, "S" },
    { "category0", { 28, 246, 60, 24 }, "NATURE" },
    { "category4", { 280, 246, 60, 24 }, "PERC" },
    { "category5", { 343, 246, 60, 24 }, "SYNTH" },
    { "soundPrev", { 28, 406, 26, 24 }, "<" },
    { "soundNext", { 378, 406, 26, 24 }, ">" },
    { "importOneShot", { 28, 438, 124, 26 }, "IMPORT ONE-SHOT" },
    { "l1user", { 158, 438, 110, 26 }, "USE USER" },
    { "l1track", { 274, 438, 130, 26 }, "TRACK PITCH" },
    { "l1level", { 72, 473, 128, 20 }, nullptr },
    { "l1transpose", { 274, 473, 130, 20 }, nullptr },
    { "l1fine", { 72, 498, 128, 20 }, nullptr },
    { "l1root", { 274, 498, 130, 20 }, nullptr },
    { "shadow", { 466, 142, 224, 224 }, nullptr },
    { "undo", { 754, 132, 165, 26 }, "UNDO" },
    { "redo", { 925, 132, 165, 26 }, "REDO" },
    { "varyLayer", { 754, 164, 165, 26 }, "VARY LAYER" },
    { "randomLayer", { 925, 164, 165, 26 }, "RND LAYER" },
    { "threshold", { 820, 260, 270, 24 }, nullptr },
    { "ghostGate", { 820, 290, 270, 24 }, nullptr },
    { "mix", { 820, 356, 270, 24 }, nullptr },
    { "output", { 820, 388, 270, 24 }, nullptr },
    { "gainMatch", { 754, 442, 164, 28 }, "GAIN MATCH" },
    { "delta", { 926, 442, 164, 28 }, "SHADOW SOLO" },
    { "character0", { 442, 448, 84, 28 }, "VELVET" },
    { "character2", { 622, 448, 84, 28 }, "HAZE" },
    { "l1adsr", { 28, 558, 142, 24 }, "ADSR" },
    { "adsrPreset0", { 28, 588, 68, 22 }, "CLICK" },
    { "adsrPreset1", { 102, 588, 68, 22 }, "SHORT" },
    { "adsrPreset3", { 102, 614, 68, 22 }, "PAD" },
    { "adsrLabel0", { 190, 548, 108, 16 }, "ATTACK" },
    { "adsrLabel3", { 538, 548, 108, 16 }, "RELEASE" },
    { "l1attack", { 198, 566, 92, 72 }, nullptr },
    { "l1release", { 546, 566, 92, 72 }, nullptr },
    { "knobLabel0", { 28, 670, 108, 14 }, "TIGHTNESS" },
    { "knobLabel1", { 147, 670, 108, 14 }, "PITCH LOCK" },
    { "knobLabel8", { 980, 670, 108, 14 }, "HIGH" },
    { "l1tightness", { 32, 687, 100, 80 }, nullptr },
    { "l1high", { 984, 687, 100, 80 }, nullptr },
};

// Reads a button's or a label's text. Any other component yields an empty string, so an expected
// "" also passes for components of other types.
juce::String textOf (juce::Component& component)
{
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        return button->getButtonText();

    if (auto* label = dynamic_cast<juce::Label*> (&component))
        return label->getText();

    return {};
}
} // namespace

// The window cannot be resized, so the fixed rectangles in the placement table only hold at this
// size.
TEST_F (EditorFixture, WindowIsFixedAt1120By800)
{
    auto& window = openEditor();
    EXPECT_EQ (window.getWidth(), 1120);
    EXPECT_EQ (window.getHeight(), 800);
    EXPECT_FALSE (window.isResizable());
}

TEST_F (EditorFixture, ControlsStandAtTheirWindowRectanglesWithTheirTexts)
{
    openEditor();

    for (const auto& placement : placements)
    {
        // Tags each failure with the control id, since one loop checks every entry.
        SCOPED_TRACE (placement.id);
        auto* component = findControl (placement.id);
        // A missing control stops the whole test here, so the entries after it go unchecked.
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (windowBoundsOf (*component), placement.bounds);
        EXPECT_TRUE (shown (*component));

        // Controls whose text varies, such as sliders and the preset name, are given nullptr and
        // skip this comparison.
        if (placement.text != nullptr)
        {
            EXPECT_EQ (textOf (*component), placement.text);
        }
    }
}

TEST_F (EditorFixture, EachPagesControlsShowOnlyOnItsPage)
{
    openEditor();
    // Page 0, 1 and 2 follow the tab order LAYERS, FX, SETTINGS. Empty bounds skip the rectangle
    // check for controls whose placement the other test already covers.
    const struct { const char* id; int page; juce::Rectangle<int> bounds; } controls[] {
        { "mix", 0, {} },
        { "undo", 0, {} },
        { "satOn", 1, { 32, 378, 234, 30 } },
        { "limitOn", 1, { 854, 378, 234, 30 } },
        { "satMode2", 1, { 212, 560, 52, 24 } },
        { "limitRelease", 1, { 922, 594, 168, 24 } },
        { "pitchMode0", 2, { 32, 150, 166, 34 } },
        { "bendRange", 2, { 170, 470, 368, 24 } },
        { "tooltips", 2, { 838, 598, 250, 30 } },
    };

    for (const auto* tab : { "tabLayers", "tabFx", "tabSettings" })
    {
        click (button (tab));

        for (const auto& c : controls)
        {
            auto& component = control (c.id);
            // Compares against the editor's own current page rather than the loop's tab, so a tab
            // click that fails to switch pages still shows up as a mismatch.
            EXPECT_EQ (shown (component), c.page == editor->getCurrentPage()) << tab << " " << c.id;

            if (! c.bounds.isEmpty())
            {
                EXPECT_EQ (windowBoundsOf (component), c.bounds) << c.id;
            }
        }

        EXPECT_TRUE (shown (button ("presetName"))) << "the top bar stays on every page";
    }
}

// The save and load buttons only carry the dialog actions. They must be invisible on all three
// pages yet keep their texts.
TEST_F (EditorFixture, DialogCarriersAreNeverShown)
{
    openEditor();

    for (int page = 0; page < 3; ++page)
    {
        editor->setPage (page);
        EXPECT_FALSE (button ("savePreset").isVisible());
        EXPECT_FALSE (button ("loadPreset").isVisible());
        EXPECT_EQ (button ("savePreset").getButtonText(), "SAVE");
        EXPECT_EQ (button ("loadPreset").getButtonText(), "LOAD");
    }
}

// A sound button's text is the sound's display name, a line break, then a pitch label. Its tooltip
// is the same text with the break replaced by "  /  ".
TEST_F (EditorFixture, SoundButtonsShowNameAndPitchLabelOnTwoLines)
{
    openEditor();
    auto& glassTap = button ("sound0");
    const juce::String name (soundTable[0].displayName);

    EXPECT_TRUE (glassTap.getButtonText().startsWith (name + "\n"));
    EXPECT_EQ (glassTap.getTooltip(), glassTap.getButtonText().replace ("\n", "  /  "));
}

// Counts visible buttons across the whole sound table. Exactly one browser page of 12 may be
// visible at the start.
TEST_F (EditorFixture, OnlyTheShownSoundPageIsVisible)
{
    openEditor();
    int visible = 0;

    for (int j = 0; j < numSounds; ++j)
        if (button ("sound" + juce::String (j)).isVisible())
            ++visible;

    EXPECT_EQ (visible, 12);
}
