/*
 * Tests handleSaveDialogResult, which writes the processor state to the file chosen in a save
 * dialog, along with the dialog start helpers and the replace question box. SaveName checks how
 * typed text becomes a file and a preset name, appending the extension unless the text already
 * ends with it in any letter case. Save checks that a saved file becomes the loaded user preset,
 * and that an existing file is replaced only after ReplaceQuestion answers yes, unless the dialog
 * returned that very file. It also covers reported failures and shows that a cancelled dialog or a
 * closed window writes nothing. ReplaceQuestionBox clicks the real alert box buttons.
 */
#include "OnScreen.h"
#include "PresetDialogs.h"
#include "WindowFixture.h"

namespace
{
struct SaveCase
{
    const char* name;
    const char* typed;
    const char* written;
    const char* presetName;
};

// Each case gives the typed text, the file expected on disk and the preset name in the success
// message. A dot inside the name, as in "Kick v1.2", or another extension is kept, with the preset
// extension added after it.
const SaveCase saveCases[] {
    { "withoutExtensionGetsItAppended", "Dark Kick", "Dark Kick.vlpreset", "Dark Kick" },
    { "withExtensionIsKept", "Dark Kick.vlpreset", "Dark Kick.vlpreset", "Dark Kick" },
    { "extensionInOtherLetterCaseIsKept", "Dark Kick.VLPRESET", "Dark Kick.VLPRESET", "Dark Kick" },
    { "dottedNameKeepsItsTail", "Kick v1.2", "Kick v1.2.vlpreset", "Kick v1.2" },
    { "otherExtensionIsKeptInTheName", "Snare.wav", "Snare.wav.vlpreset", "Snare.wav" },
};

// Prints the case name, which the instantiation also uses to name each test.
void PrintTo (const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveName : public WindowFixture,
                 public ::testing::WithParamInterface<SaveCase>
{
};

class Save : public WindowFixture
{
protected:
    /** Answers every replace question with `answer` and counts them. */
    ReplaceQuestion answering (bool answer)
    {
        // Replies at once, so the save finishes inside handleSaveDialogResult; each question is
        // recorded in askedAbout.
        return [this, answer] (const juce::File& target, std::function<void (bool)> reply)
        {
            askedAbout.push_back (target);
            reply (answer);
        };
    }

    /** Keeps the reply for the test to give later. */
    ReplaceQuestion holdingTheReply()
    {
        return [this] (const juce::File& target, std::function<void (bool)> reply)
        {
            askedAbout.push_back (target);
            // The reply is stored rather than called, so the save stays paused until the test
            // calls heldReply.
            heldReply = std::move (reply);
        };
    }

    std::vector<juce::File> askedAbout;
    std::function<void (bool)> heldReply;
};
} // namespace

TEST_P (SaveName, WritesTheFileTheUserNamed)
{
    const auto& c = GetParam();
    // A neighbour sharing the "Kick v1" prefix must survive every save untouched, and a new file
    // raises no replace question.
    const auto neighbour = existingPreset ("Kick v1.vlpreset");
    std::vector<juce::File> asked;

    handleSaveDialogResult (context(), presetsFolder().getChildFile (c.typed),
                            [&] (const juce::File& target, auto) { asked.push_back (target); });

    const auto written = presetsFolder().getChildFile (c.written);
    EXPECT_TRUE (asked.empty());
    EXPECT_TRUE (written.existsAsFile());
    // loadPresetFile succeeding shows the written file is a loadable preset and not just any file.
    EXPECT_TRUE (processor.loadPresetFile (written));
    EXPECT_EQ (neighbour.loadFileAsString(), "the user's earlier preset");
    EXPECT_EQ (messages, (std::vector<Message> { { juce::String ("Saved ") + c.presetName, 90 } }));
}

INSTANTIATE_TEST_SUITE_P (Typed, SaveName, ::testing::ValuesIn (saveCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

TEST_F (Save, MakesTheSavedFileTheLoadedUserPreset)
{
    setPlain ("shadow", 33.0f);
    handleSaveDialogResult (context(), presetsFolder().getChildFile ("Night"), answering (true));

    EXPECT_EQ (userPresetName(), "Night");

    setPlain ("shadow", 80.0f);
    ASSERT_TRUE (processor.loadPresetFile (presetsFolder().getChildFile ("Night.vlpreset")));
    EXPECT_FLOAT_EQ (plain ("shadow"), 33.0f);
}

TEST_F (Save, AsksBeforeReplacingAFileTheDialogDidNotConfirm)
{
    const auto earlier = existingPreset ("Dark Kick.vlpreset");

    handleSaveDialogResult (context(), presetsFolder().getChildFile ("Dark Kick"), answering (false));

    // Typed without an extension, "Dark Kick" resolves to the existing Dark Kick.vlpreset, which
    // the dialog never confirmed. That raises exactly one question, and a no leaves the file as it
    // was and sets no userPresetName.
    EXPECT_EQ (askedAbout, (std::vector<juce::File> { earlier }));
    EXPECT_EQ (earlier.loadFileAsString(), "the user's earlier preset");
    EXPECT_TRUE (messages.empty());
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("userPresetName"));

    handleSaveDialogResult (context(), presetsFolder().getChildFile ("Dark Kick"), answering (true));

    EXPECT_EQ (askedAbout.size(), 2u);
    // The second answer is yes, so the earlier text is replaced by a real preset that loads.
    EXPECT_TRUE (processor.loadPresetFile (earlier));
    EXPECT_EQ (messages, (std::vector<Message> { { "Saved Dark Kick", 90 } }));
}

TEST_F (Save, ReplacesWithoutAskingAgainWhenTheDialogConfirmedTheName)
{
    const auto earlier = existingPreset ("Dark Kick.vlpreset");

    // The dialog returned the existing file itself, which counts as confirmed, so no question is
    // asked even though the callback would answer no.
    handleSaveDialogResult (context(), earlier, answering (false));

    EXPECT_TRUE (askedAbout.empty());
    EXPECT_TRUE (processor.loadPresetFile (earlier));
    EXPECT_EQ (messages, (std::vector<Message> { { "Saved Dark Kick", 90 } }));
}

TEST_F (Save, ReportsAFailedWriteAndKeepsTheLoadedPresetName)
{
    // The previous name is set directly so the test can see a failed save leave it in place.
    processor.getParameterTree().state.setProperty ("userPresetName", "Before", nullptr);
    const auto notAFolder = presetsFolder().getChildFile ("plain file");
    notAFolder.getParentDirectory().createDirectory();
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    // The target lies under a plain file, so its folder cannot be created and the write fails.
    handleSaveDialogResult (context(), notAFolder.getChildFile ("Lost"), answering (true));

    EXPECT_EQ (messages, (std::vector<Message> { { "Preset could not be saved", 90 } }));
    EXPECT_EQ (userPresetName(), "Before");
}

TEST_F (Save, DoesNothingWhenCancelled)
{
    handleSaveDialogResult (context(), juce::File(), answering (true));

    EXPECT_TRUE (messages.empty());
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("userPresetName"));
}

TEST_F (Save, DoesNothingOnceTheWindowIsGone)
{
    const auto saved = context();
    closeWindow();

    handleSaveDialogResult (saved, presetsFolder().getChildFile ("Late"), answering (true));

    EXPECT_FALSE (presetsFolder().getChildFile ("Late.vlpreset").exists());
    EXPECT_TRUE (messages.empty());
}

TEST_F (Save, DoesNothingWhenTheWindowClosesWhileAsking)
{
    const auto earlier = existingPreset ("Dark Kick.vlpreset");
    handleSaveDialogResult (context(), presetsFolder().getChildFile ("Dark Kick"), holdingTheReply());
    // The question was asked and its reply held, so the save is paused at that point.
    ASSERT_TRUE (heldReply != nullptr);

    closeWindow();
    // Answering yes after the window closed must neither overwrite the file nor report anything.
    heldReply (true);

    EXPECT_EQ (earlier.loadFileAsString(), "the user's earlier preset");
    EXPECT_TRUE (messages.empty());
}

TEST_F (Save, DialogStartsOnTheCurrentPresetInTheCreatedPresetsFolder)
{
    ASSERT_FALSE (presetsFolder().exists());

    // The start file is the preset name with the slash removed and the extension added, so "Sub
    // Drop / Long" becomes "Sub Drop  Long.vlpreset" with both spaces kept. The call also creates
    // the presets folder.
    EXPECT_EQ (saveDialogStartFile (face, "Sub Drop / Long"), presetsFolder().getChildFile ("Sub Drop  Long.vlpreset"));
    EXPECT_TRUE (presetsFolder().isDirectory());
}

TEST_F (Save, DialogListsThePresetsAlreadyThereSoOneCanBePickedToReplace)
{
    const auto earlier = existingPreset ("Dark Kick.vlpreset");
    juce::WildcardFileFilter filter (presetFilePatterns, {}, {});
    // Uses the same saveDialogFlags and patterns as the real dialog, so an existing preset must
    // show as selectable for replacing.
    juce::FileBrowserComponent dialog (saveDialogFlags, saveDialogStartFile (face, "INIT"), &filter, nullptr);

    EXPECT_TRUE (dialog.isFileSuitable (earlier));
}

TEST_F (Save, LoadDialogStartsInTheCreatedPresetsFolder)
{
    ASSERT_FALSE (presetsFolder().exists());

    // The load dialog starts in the presets folder itself, which this call creates.
    EXPECT_EQ (loadDialogStartFolder (face), presetsFolder());
    EXPECT_TRUE (presetsFolder().isDirectory());
}

namespace
{
// WindowManagerAtoms is listed first among the bases, so it is built before the window fixture.
class ReplaceQuestionBox : private WindowManagerAtoms,
                           public WindowFixture
{
protected:
    /** A button of the open alert box, or null while none is shown. */
    static juce::Button* findButton (const juce::String& buttonText)
    {
        // Scans every desktop component for an AlertWindow and its direct children for a button
        // with exactly this text, returning the first match.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                for (auto* child : box->getChildren())
                    if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == buttonText)
                        return button;

        return nullptr;
    }

    /** Clicks a button of the alert box once it is shown (some JUCE versions show it a message later). */
    static bool click (const juce::String& buttonText)
    {
        // Runs the message loop until the button exists, returning false if it never appears.
        if (! runMessagesUntil ([&] { return findButton (buttonText) != nullptr; }))
            return false;

        findButton (buttonText)->triggerClick();
        return true;
    }
};
} // namespace

TEST_F (ReplaceQuestionBox, ReplacesOnlyWhenTheUserChoosesReplace)
{
    // Each button gets its own box. Cancel must answer false and Replace true, each exactly once,
    // and the box must leave the desktop before the next round.
    for (const auto& [button, replaced] : { std::pair<const char*, bool> { "Cancel", false }, { "Replace", true } })
    {
        std::vector<bool> answers;
        askBeforeReplacing (window.get(), presetsFolder().getChildFile ("Dark Kick.vlpreset"),
                            [&] (bool replace) { answers.push_back (replace); });

        ASSERT_TRUE (click (button));
        EXPECT_TRUE (runMessagesUntil ([] { return desktopLeftWith (0); }));
        EXPECT_EQ (answers, std::vector<bool> { replaced }) << button;
    }
}
