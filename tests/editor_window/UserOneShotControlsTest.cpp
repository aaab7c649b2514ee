#include "EditorFixture.h"

// USE USER, USER ROOT and the lit sound follow what the selected layer plays: its one-shot only
// while "user" is on and a one-shot is there, its built-in sound otherwise (the host may switch
// "user" on, and a restore may refuse a one-shot).

class UserOneShotControlsTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        openEditor();
        setPlain ("l1tex", 5.0f);
    }
};

TEST_F (UserOneShotControlsTest, ControlsFollowWhetherTheOneShotPlays)
{
    struct Case { bool userOn, hasOneShot, useUserEnabled, rootEnabled, builtInLit; };
    const Case cases[] {
        { false, false, false, false, true },
        { true,  false, true,  false, true },
        { false, true,  true,  false, true },
        { true,  true,  true,  true,  false },
    };

    // The cases without a one-shot come first: the layer keeps the one it is given.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("user ") + (c.userOn ? "on" : "off") + (c.hasOneShot ? ", one-shot" : ", none"));

        if (c.hasOneShot && ! processor.hasUserSample (0))
            giveOneShot (0);

        setPlain ("l1user", c.userOn ? 1.0f : 0.0f);
        editor->refresh();

        EXPECT_EQ (button ("l1user").isEnabled(), c.useUserEnabled);
        EXPECT_EQ (button ("l1user").getToggleState(), c.userOn);
        EXPECT_EQ (slider ("l1root").isEnabled(), c.rootEnabled);
        EXPECT_EQ (button ("sound5").getToggleState(), c.builtInLit);

        for (int j = 0; j < numSounds; ++j)
        {
            if (j != 5)
            {
                EXPECT_FALSE (button ("sound" + juce::String (j)).getToggleState()) << j;
            }
        }
    }
}

TEST_F (UserOneShotControlsTest, UseUserSwitchedOnWithoutAOneShotCanBeSwitchedOff)
{
    setPlain ("l1user", 1.0f);
    editor->refresh();

    click (button ("l1user"));

    EXPECT_FLOAT_EQ (plain ("l1user"), 0.0f);
    editor->refresh();
    EXPECT_FALSE (button ("l1user").isEnabled()) << "off, with nothing to switch on";
    EXPECT_TRUE (button ("sound5").getToggleState());
}
