/*
 * Tests that a full save restores into a fresh instance unchanged, and that the saved bytes are
 * the framework's binary XML with the A/B slots in a trailing AB child. It also covers how restore
 * treats edited AB sections, the preset property and the undo history. The AbCompare tests then
 * drive selectAbSlot and copyToOtherAbSlot directly. Leaving a slot stores the live parameters,
 * properties and one-shots into it, and entering a stored slot replaces all of them and clears
 * undo.
 */
#include "StateFixture.h"

namespace
{
using RoundTrip = StateFixture;

/** Moves every parameter away from where a fresh instance has it. */
void setEveryParameter (VelunderProcessor& p)
{
    int i = 0;

    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        // Rounding through the range puts each value on a step that a stepped or boolean parameter
        // can hold, so restore must return it exactly.
        const auto snapped = [ranged] (float v)
        { return ranged->convertTo0to1 (ranged->convertFrom0to1 (v)); };
        const auto current = param->getValue();
        const auto target = (float) (i++ % 7 + 1) / 8.0f;
        // A target within 0.01 of the current value is mirrored so the parameter really moves. For
        // i = 0 the target is 1/8, so a parameter already at 0.125 is sent to 0.875 instead.
        const auto value = std::abs (snapped (target) - current) < 0.01f ? snapped (1.0f - target) : snapped (target);
        param->setValueNotifyingHost (value);
    }
}

bool hasAbChild (const juce::ValueTree& tree)
{
    return tree.getChildWithName ("AB").isValid();
}
} // namespace

TEST_F (RoundTrip, RestoresEveryParameterSlotPropertyAndOneShot)
{
    // Layers 0 and 2 get one-shots with different lengths, rates and patterns, and layer 1 gets
    // none, so a swapped or lost sample shows up below.
    storeOneShot (processor, 0, *patternedSample (1200, 44100.0, 0.11f), "Kick A");
    storeOneShot (processor, 2, *patternedSample (3000, 96000.0, 0.37f), "Snare C");
    setEveryParameter (processor);
    // The copy goes to slot B while A stays active, so B holds shadow as set just above.
    processor.copyToOtherAbSlot();
    const auto shadowInSlotB = plain (processor, "shadow");
    // Shadow is changed after the copy, so live and slot B disagree on it, which the end of the
    // test tells apart.
    setPlain (processor, "shadow", 12.0f);

    for (const auto& [name, value] : { std::pair<const char*, juce::var> { "theme", 2 }, { "uiLayer", 1 }, { "uiPage", 2 }, { "uiFx", true }, { "userPresetName", "Dark Kick" } })
        processor.getParameterTree().state.setProperty (name, value, nullptr);

    const auto saved = save (processor);

    VelunderProcessor copy;
    restore (copy, saved);

    EXPECT_EQ (normalisedValues (copy), normalisedValues (processor));
    EXPECT_EQ (copy.getActiveAbSlot(), processor.getActiveAbSlot());
    EXPECT_EQ (copy.getCurrentProgram(), processor.getCurrentProgram());

    // Properties are compared as text, so one restored with another var type but the same value
    // still matches.
    for (auto* name : { "theme", "uiLayer", "uiPage", "uiFx", "userPresetName", "preset", "sample0", "sample0Name",
                        "sample2", "sample2Name" })
        EXPECT_EQ (copy.getParameterTree().state.getProperty (name).toString(), processor.getParameterTree().state.getProperty (name).toString()) << name;

    // sameSamples compares rate and frames, so equal contents pass whatever objects hold them.
    for (size_t layer = 0; layer < 3; ++layer)
        EXPECT_TRUE (sameSamples (ProcessorTestAccess::userSamples (copy)[layer].load(), ProcessorTestAccess::userSamples (processor)[layer].load())) << layer;

    EXPECT_NE (ProcessorTestAccess::userSamples (copy)[0].load(), nullptr);
    EXPECT_EQ (ProcessorTestAccess::userSamples (copy)[1].load(), nullptr);

    for (size_t slot = 0; slot < 2; ++slot)
    {
        ASSERT_TRUE (ProcessorTestAccess::abSlots (copy)[slot].isValid()) << slot;
        EXPECT_TRUE (ProcessorTestAccess::abSlots (copy)[slot].isEquivalentTo (ProcessorTestAccess::abSlots (processor)[slot])) << slot;
    }

    // The slot B copy was taken before "shadow" changed; the live state has the change.
    EXPECT_FLOAT_EQ (plain (copy, "shadow"), 12.0f);
    copy.selectAbSlot (1);
    EXPECT_FLOAT_EQ (plain (copy, "shadow"), shadowInSlotB);
}

TEST_F (RoundTrip, SavedFormIsTheFrameworksBinaryXmlAtSchema3)
{
    const auto saved = save (processor);
    const auto* bytes = static_cast<const char*> (saved.getData());

    // The header is four tag bytes plus a four-byte length, and one zero ends the text, so any
    // real save is longer than 9 bytes.
    ASSERT_GT (saved.getSize(), 9u);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (bytes), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) saved.getSize() - 9);
    EXPECT_EQ (bytes[saved.getSize() - 1], 0);

    // The XML starts at byte 8 and runs for the stored length, leaving out the final zero.
    const juce::String text (juce::CharPointer_UTF8 (bytes + 8), saved.getSize() - 9);
    // The one-line text format puts the declaration and the root on one line, separated by a
    // space.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS ")) << text.substring (0, 80);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("schema"), 3);

    // The AB child is expected last, after every PARAM child.
    const auto* ab = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_NE (ab, nullptr);
    EXPECT_EQ (ab->getTagName(), "AB");
    EXPECT_EQ (ab->getIntAttribute ("active", -1), 0);
    ASSERT_EQ (ab->getNumChildElements(), 2);
    // Saving stores the live state into the active slot; the other one was never used.
    EXPECT_EQ (ab->getChildElement (0)->getTagName(), "PARAMS");
    EXPECT_EQ (ab->getChildElement (1)->getTagName(), "Empty");
    // getChildByName finds the first AB, so its also being the last child means there is only one.
    EXPECT_EQ (xml->getChildByName ("AB"), ab);
    // A stored slot holds a plain state, never a nested AB of its own.
    EXPECT_EQ (ab->getChildElement (0)->getChildByName ("AB"), nullptr);

    int params = 0;

    for (auto* child : xml->getChildIterator())
        params += child->hasTagName ("PARAM") ? 1 : 0;

    // There must be exactly one PARAM child per parameter; the AB child is not counted.
    EXPECT_EQ (params, (int) processor.getParameters().size());
}

TEST_F (RoundTrip, SavingLeavesTheLiveStateAndUndoHistoryAlone)
{
    processor.getEditHistory().beginCommand();
    setPlain (processor, "mix", 44.0f);
    processor.getEditHistory().endCommand();
    ASSERT_TRUE (processor.getEditHistory().canUndo());

    // Saving fills the active slot A with a copy of the live state. It adds AB neither to the live
    // tree nor inside the slot, and the undo history stays.
    save (processor);

    EXPECT_FALSE (hasAbChild (processor.getParameterTree().state));
    EXPECT_TRUE (processor.getEditHistory().canUndo());
    EXPECT_TRUE (ProcessorTestAccess::abSlots (processor)[0].isValid());
    EXPECT_FALSE (hasAbChild (ProcessorTestAccess::abSlots (processor)[0]));
    EXPECT_FALSE (ProcessorTestAccess::abSlots (processor)[1].isValid());
}

TEST_F (RoundTrip, SlotBActiveWithAEmptySurvivesARoundTrip)
{
    setPlain (processor, "shadow", 33.0f);
    const auto original = save (processor);
    // The save is edited so that slot B is active and both stored slots are Empty elements.
    auto xml = juce::AudioProcessor::getXmlFromBinary (original.getData(), (int) original.getSize());
    auto* ab = xml->getChildByName ("AB");
    ab->setAttribute ("active", 1);
    ab->deleteAllChildElements();
    ab->addChildElement (new juce::XmlElement ("Empty"));
    ab->addChildElement (new juce::XmlElement ("Empty"));
    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*xml, data);

    restore (processor, data);
    // On resave, the active slot B takes the live state while A stays Empty.
    const auto resaved = save (processor);
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (resaved.getData(), (int) resaved.getSize());
    const auto* savedAb = savedXml->getChildByName ("AB");

    EXPECT_EQ (savedAb->getIntAttribute ("active"), 1);
    EXPECT_EQ (savedAb->getChildElement (0)->getTagName(), "Empty");
    EXPECT_EQ (savedAb->getChildElement (1)->getTagName(), "PARAMS");

    // A fresh instance restoring the resave gets the same values, slot A unset and B active.
    VelunderProcessor copy;
    restore (copy, resaved);
    EXPECT_EQ (normalisedValues (copy), normalisedValues (processor));
    EXPECT_FLOAT_EQ (plain (copy, "shadow"), 33.0f);
    EXPECT_FALSE (ProcessorTestAccess::abSlots (copy)[0].isValid());
    EXPECT_EQ (copy.getActiveAbSlot(), 1);
}

TEST_F (RoundTrip, AStateWithoutAbKeepsTheSlotsAndOneChildSetsOnlySlotA)
{
    processor.copyToOtherAbSlot();
    processor.selectAbSlot (1);
    ASSERT_TRUE (ProcessorTestAccess::abSlots (processor)[0].isValid());
    const auto slotA = slotText (ProcessorTestAccess::abSlots (processor)[0]);
    const auto slotB = slotText (ProcessorTestAccess::abSlots (processor)[1]);

    VelunderProcessor donor;
    setPlain (donor, "shadow", 21.0f);
    const auto donorState = save (donor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (donorState.getData(), (int) donorState.getSize());
    auto* ab = xml->getChildByName ("AB");
    // Passing false detaches AB without deleting it, and abOwner then owns it for the second half
    // of the test.
    xml->removeChildElement (ab, false);
    std::unique_ptr<juce::XmlElement> abOwner (ab);

    juce::MemoryBlock withoutAb;
    juce::AudioProcessor::copyXmlToBinary (*xml, withoutAb);
    restore (processor, withoutAb);

    EXPECT_FLOAT_EQ (plain (processor, "shadow"), 21.0f);
    // With no AB in the state, the parameters change, but the active slot and both stored slots
    // stay as they were.
    EXPECT_EQ (processor.getActiveAbSlot(), 1);
    EXPECT_EQ (slotText (ProcessorTestAccess::abSlots (processor)[0]), slotA);
    EXPECT_EQ (slotText (ProcessorTestAccess::abSlots (processor)[1]), slotB);

    // Passing true deletes the removed second child, leaving AB with slot A only, which is then
    // made active.
    abOwner->removeChildElement (abOwner->getChildElement (1), true);
    abOwner->setAttribute ("active", 0);
    xml->addChildElement (abOwner.release());
    juce::MemoryBlock oneChild;
    juce::AudioProcessor::copyXmlToBinary (*xml, oneChild);
    restore (processor, oneChild);

    EXPECT_EQ (processor.getActiveAbSlot(), 0);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::abSlots (processor)[0].getChildWithProperty ("id", "shadow").getProperty ("value"), 21.0f);
    // Slot A took the donor's state, while the missing second child left B untouched.
    EXPECT_EQ (slotText (ProcessorTestAccess::abSlots (processor)[1]), slotB);
}

TEST_F (RoundTrip, AbTypesOtherThanStatesMakeEmptySlotsAndActiveIsClamped)
{
    processor.copyToOtherAbSlot();
    processor.selectAbSlot (1);
    auto text = xmlTextOf (save (processor));
    const auto abStart = text.indexOf ("<AB ");
    // Everything from "<AB " on is cut and replaced with an AB whose first child has an unknown
    // tag and whose active index is out of range, then the root is closed again.
    text = text.substring (0, abStart) + "<AB active=\"7\"><Other/><PARAMS/></AB></PARAMS>";

    restore (processor, binaryState (text));

    // Active 7 is clamped to the last slot, 1, and the unknown Other element leaves slot A unset.
    EXPECT_EQ (processor.getActiveAbSlot(), 1);
    EXPECT_FALSE (ProcessorTestAccess::abSlots (processor)[0].isValid());
    ASSERT_TRUE (ProcessorTestAccess::abSlots (processor)[1].isValid());
    // An empty stored slot is migrated like any state: every parameter at its default.
    EXPECT_EQ ((float) ProcessorTestAccess::abSlots (processor)[1].getChildWithProperty ("id", "mix").getProperty ("value"), 100.0f);
}

TEST_F (RoundTrip, RestoringClearsUndoAndTakesTheProgramFromThePresetProperty)
{
    processor.getEditHistory().beginCommand();
    setPlain (processor, "mix", 44.0f);
    processor.getEditHistory().endCommand();

    VelunderProcessor donor;
    // The donor's save carries preset="35", which the restore turns into program 35.
    donor.setCurrentProgram (35);
    restore (processor, save (donor));

    EXPECT_FALSE (processor.getEditHistory().canUndo());
    EXPECT_EQ (processor.getCurrentProgram(), 35);

    // The edit relies on the exact text preset="35" appearing in the one-line save. A preset
    // property of 99 then gives program 75.
    auto text = xmlTextOf (save (donor)).replace ("preset=\"35\"", "preset=\"99\"");
    restore (processor, binaryState (text));
    EXPECT_EQ (processor.getCurrentProgram(), 75);
}

//==============================================================================
using AbCompare = StateFixture;

TEST_F (AbCompare, SwitchingToAnEmptySlotChangesNothingAndKeepsUndo)
{
    setPlain (processor, "shadow", 40.0f);
    processor.getEditHistory().beginCommand();
    setPlain (processor, "mix", 44.0f);
    processor.getEditHistory().endCommand();
    const auto before = normalisedValues (processor);
    const auto program = processor.getCurrentProgram();

    // Slot B was never stored, so the parameters, program and undo history stay. Meanwhile the
    // live state, including mix 44, is stored into slot A.
    processor.selectAbSlot (1);

    EXPECT_EQ (processor.getActiveAbSlot(), 1);
    EXPECT_EQ (normalisedValues (processor), before);
    EXPECT_TRUE (processor.getEditHistory().canUndo());
    EXPECT_EQ (processor.getCurrentProgram(), program);
    ASSERT_TRUE (ProcessorTestAccess::abSlots (processor)[0].isValid());
    EXPECT_FLOAT_EQ ((float) ProcessorTestAccess::abSlots (processor)[0].getChildWithProperty ("id", "mix").getProperty ("value"), 44.0f);
}

TEST_F (AbCompare, SwitchingToAStoredSlotReplacesParametersPropertiesAndOneShots)
{
    storeOneShot (processor, 1, *patternedSample (500, 48000.0, 0.2f), "Clap");
    processor.getParameterTree().state.setProperty ("theme", 1, nullptr);
    processor.getParameterTree().state.setProperty ("userPresetName", "Mine", nullptr);
    setPlain (processor, "shadow", 10.0f);
    const auto oneShotA = *ProcessorTestAccess::userSamples (processor)[1].load(); // a copy: the slot's sample is freed once replaced

    processor.selectAbSlot (1);
    // Slot B gets a program, a theme and no layer 1 one-shot. restoreUserSamples reloads one-shots
    // from the edited properties, leaving layer 1 empty.
    processor.setCurrentProgram (20);
    processor.getParameterTree().state.setProperty ("theme", 2, nullptr);
    processor.getParameterTree().state.removeProperty ("sample1", nullptr);
    ProcessorTestAccess::restoreUserSamples (processor, processor.getParameterTree().state);
    ASSERT_EQ (ProcessorTestAccess::userSamples (processor)[1].load(), nullptr);

    // Leaving B stores it, and entering stored slot A brings back its values, properties, program
    // and one-shot and clears undo.
    processor.selectAbSlot (0);

    EXPECT_FLOAT_EQ (plain (processor, "shadow"), 10.0f);
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("theme"), 1);
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("userPresetName").toString(), "Mine");
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_FALSE (processor.getEditHistory().canUndo());
    EXPECT_TRUE (sameSamples (ProcessorTestAccess::userSamples (processor)[1].load(), &oneShotA));
    // The applied slot brings no AB child into the live tree.
    EXPECT_FALSE (hasAbChild (processor.getParameterTree().state));

    // B was stored on the way out, so its program, theme and missing one-shot return.
    processor.selectAbSlot (1);
    EXPECT_EQ (processor.getCurrentProgram(), 20);
    EXPECT_EQ ((int) processor.getParameterTree().state.getProperty ("theme"), 2);
    EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[1].load(), nullptr);
}

TEST_F (AbCompare, CopyTakesTheValuesOfThisMomentSoSwitchingChangesNothing)
{
    // No timer has written the new value into the state tree yet.
    setPlain (processor, "shadow", 66.0f);
    setPlain (processor, "l2level", 12.0f);
    const auto values = normalisedValues (processor);

    processor.copyToOtherAbSlot();
    // Copying leaves the active slot where it was.
    EXPECT_EQ (processor.getActiveAbSlot(), 0);

    processor.selectAbSlot (1);
    EXPECT_EQ (normalisedValues (processor), values);
    processor.selectAbSlot (0);
    EXPECT_EQ (normalisedValues (processor), values);
}

TEST_F (AbCompare, SelectingTheActiveSlotOrAnInvalidOneDoesNothing)
{
    processor.copyToOtherAbSlot();
    // Both slots are stored first, so a wrongful switch would change the snapshot's slot texts or
    // values.
    const auto before = snapshot (processor);

    processor.selectAbSlot (0);
    // The indices 2 and -1 lie outside the two slots.
    processor.selectAbSlot (2);
    processor.selectAbSlot (-1);

    EXPECT_TRUE (snapshot (processor) == before);
}
