/*
 * Checks that VelunderProcessor state restored from damaged data either leaves the instance
 * untouched or keeps every usable part and drops only the bad one. The BadState fixture fills the
 * processor with values, both A/B slots, three one-shots and an undo step, and fills a donor
 * instance with different values and one-shots whose saved state the tests damage. One
 * parameterised suite feeds whole-block damage from framing errors, broken text and hostile XML
 * and expects no change; other tests edit the donor's XML for binary attributes, non-finite values
 * and extra or nested A/B elements; a second suite swaps in bad encoded one-shot blocks for layer
 * 1 and expects only that layer to lose its sample.
 */
#include "StateFixture.h"

#include <functional>

namespace
{
/** An instance holding everything a user could lose: edited values, both A/B slots, three
    one-shots and an undo step. */
class BadState : public StateFixture
{
protected:
    // Each one-shot differs in length, rate and scale so a mix-up between layers or with the donor
    // shows; the ASSERT stops SetUp if the undo step was not recorded.
    void SetUp() override
    {
        storeOneShot (processor, 0, *patternedSample (900, 44100.0, 0.3f), "Mine A");
        storeOneShot (processor, 1, *patternedSample (700, 48000.0, 0.5f), "Mine B");
        storeOneShot (processor, 2, *patternedSample (300, 8000.0, 0.7f), "Mine C");
        setPlain (processor, "shadow", 12.0f);
        processor.copyToOtherAbSlot();
        processor.getEditHistory().beginCommand();
        setPlain (processor, "mix", 44.0f);
        processor.getEditHistory().endCommand();
        ASSERT_TRUE (processor.getEditHistory().canUndo());

        setPlain (donor, "shadow", 77.0f);
        setPlain (donor, "l2level", 33.0f);
        storeOneShot (donor, 0, *patternedSample (1000, 44100.0, 0.9f), "Layer One");
        storeOneShot (donor, 1, *patternedSample (1000, 44100.0, 1.1f), "Layer Two");
        storeOneShot (donor, 2, *patternedSample (2000, 96000.0, 1.3f), "Layer Three");
    }

    /** The donor's saved state as XML, to be damaged by a test. */
    std::unique_ptr<juce::XmlElement> donorXml()
    {
        // save wraps the state in JUCE's binary XML form; getXmlFromBinary unwraps it back into an
        // element tree a test can edit.
        const auto block = save (donor);
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    static juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        // The inverse of donorXml, turning edited XML back into a block that restore accepts.
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    static juce::XmlElement* paramElement (juce::XmlElement& state, const juce::String& id)
    {
        // Returns the first child whose id attribute matches, or nullptr when none does; callers
        // dereference it directly, so the id must exist in the donor's state.
        return state.getChildByAttribute ("id", id);
    }

    /** The instance still saves, restores and processes audio. */
    void expectUsable()
    {
        // A save/restore round trip must leave the values unchanged, then one silent 256-sample
        // stereo block is processed and its peak level must be finite.
        const auto values = normalisedValues (processor);
        restore (processor, save (processor));
        EXPECT_EQ (normalisedValues (processor), values);

        processor.setPlayConfigDetails (2, 2, 48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (std::isfinite (buffer.getMagnitude (0, 256)));
    }

    VelunderProcessor donor;
};

//==============================================================================
struct IgnoredCase
{
    const char* name;
    // Builds the damaged block from the donor's saved state; name becomes the test-name suffix.
    std::function<juce::MemoryBlock (const juce::MemoryBlock& donorState)> data;
};

juce::MemoryBlock randomBytes (juce::int64 seed, size_t size)
{
    // Seeded, so each seed gives the same bytes on every run.
    juce::Random random (seed);
    juce::MemoryBlock block (size);

    for (size_t i = 0; i < size; ++i)
        block[i] = (char) random.nextInt (256);

    return block;
}

juce::String donorText (const juce::MemoryBlock& donorState)
{
    const auto* bytes = static_cast<const char*> (donorState.getData());
    // Skips the 8-byte header that framed writes (four tag bytes and a four-byte length) and drops
    // the trailing zero byte, hence the size minus 9.
    return juce::String (juce::CharPointer_UTF8 (bytes + 8), donorState.getSize() - 9);
}

juce::MemoryBlock framed (const juce::String& text)
{
    // Rebuilds the framing that donorText strips: the tag, the UTF-8 byte count as a 32-bit int,
    // the text and a terminating zero, so damaged text still sits inside a well-formed frame.
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String repeated (const char* s, int times)
{
    return juce::String::repeatedString (s, times);
}

// wrongMagic alters the fourth tag byte; zeroTextLength and negativeTextLength overwrite bytes 4
// to 7, the length field, with 0 and with all-ones, which reads as -1.
const IgnoredCase ignoredCases[] {
    { "wrongMagic", [] (const auto& d) { auto b = d; b[3] = '?'; return b; } },
    { "nothing", [] (const auto&) { return juce::MemoryBlock(); } },
    { "headerOnly", [] (const auto& d) { return juce::MemoryBlock (d.getData(), 8); } },
    { "zeroTextLength", [] (const auto& d) { auto b = d; b[4] = b[5] = b[6] = b[7] = 0; return b; } },
    { "negativeTextLength", [] (const auto& d) { auto b = d; b[4] = b[5] = b[6] = b[7] = (char) 0xff; return b; } },
    { "randomBytes", [] (const auto&) { return randomBytes (1, 4000); } },
    { "randomBytesAfterAValidHeader", [] (const auto& d) { auto b = juce::MemoryBlock (d.getData(), 8); b.append (randomBytes (2, d.getSize()).getData(), d.getSize() - 8); return b; } },
    { "textCutInsideTheRootTag", [] (const auto& d) { return framed (donorText (d).upToFirstOccurrenceOf ("preset=", false, false)); } },
    { "textCutAmongTheParameters", [] (const auto& d) { return framed (donorText (d).substring (0, donorText (d).length() / 3)); } },
    { "textCutBeforeTheClosingTag", [] (const auto& d) { return framed (donorText (d).dropLastCharacters (10)); } },
    { "lengthBeyondTheData", [] (const auto& d) { return juce::MemoryBlock (d.getData(), d.getSize() / 2); } },
    { "anotherRoot", [] (const auto&) { return framed ("<VelunderSettings pitchLow=\"100\" theme=\"2\"/>"); } },
    { "plainText", [] (const auto&) { return framed ("PARAMS shadow 12"); } },
    { "notUtf8Text", [] (const auto&) { auto b = randomBytes (3, 500); b[0] = 'V'; b[1] = 'C'; b[2] = '2'; b[3] = '!'; b[4] = (char) 200; b[5] = b[6] = b[7] = 0; return b; } },
    { "overlongUtf8Zero", [] (const auto&)
      {
          // C0 80 decodes to a zero character although neither byte is zero.
          auto b = framed ("<PARAMS a=\"??" + repeated ("x", 300) + "\"/>");
          // The prefix <PARAMS a=" is 11 characters, so offsets 11 and 12 are the two question
          // marks that become C0 80.
          auto* text = static_cast<char*> (b.getData()) + 8;
          text[11] = (char) 0xc0;
          text[12] = (char) 0x80;
          return b;
      } },
    { "invalidUtf8LeadBytes", [] (const auto&)
      {
          // Each FF byte claims three more bytes that are not there.
          auto b = framed ("<PARAMS></PARAMS" + repeated ("?", 78) + ">");
          // The prefix <PARAMS></PARAMS is 16 characters, so offsets 16 to 93 are the 78 question
          // marks replaced with FF, just before the final '>'.
          auto* text = static_cast<char*> (b.getData()) + 8;

          for (int i = 16; i < 16 + 78; ++i)
              text[i] = (char) 0xff;

          return b;
      } },
    { "deepNesting", [] (const auto&) { return framed ("<PARAMS>" + repeated ("<a>", 200000) + repeated ("</a>", 200000) + "</PARAMS>"); } },
    { "recursiveEntity", [] (const auto&) { return framed ("<!DOCTYPE PARAMS [x <!ENTITY e \"xx&e;\">]><PARAMS a=\"&e;\"/>"); } },
    { "externalDocumentType", [] (const auto&) { return framed ("<!DOCTYPE PARAMS SYSTEM \"/etc/passwd\"><PARAMS/>"); } },
    { "unfinishedHexReference", [] (const auto&) { return framed ("<PARAMS a=\"&#x"); } },
    { "unknownEntity", [] (const auto&) { return framed ("<PARAMS a=\"&shadow;\"></PARAMS>"); } },
    { "textAfterAnInstruction", [] (const auto&) { return framed ("<PARAMS><?x?>t</PARAMS>"); } },
    { "unquotedAttribute", [] (const auto&) { return framed ("<PARAMS a=1><PARAM id=\"shadow\" value=\"3\"/></PARAMS>"); } },
};

class IgnoredState : public BadState,
                     public ::testing::WithParamInterface<IgnoredCase>
{
};
} // namespace

TEST_P (IgnoredState, ChangesNothingAndLeavesTheInstanceUsable)
{
    const auto before = snapshot (processor);

    // The damage is applied to a fresh save of the donor, so each case starts from a state that
    // would otherwise restore.
    const auto data = GetParam().data (save (donor));
    restore (processor, data);

    // snapshot is compared whole, so a partial change to values, slots, one-shots or history fails
    // the case.
    EXPECT_TRUE (snapshot (processor) == before);
    expectUsable();
}

INSTANTIATE_TEST_SUITE_P (Damaged, IgnoredState, ::testing::ValuesIn (ignoredCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

//==============================================================================
TEST_F (BadState, BinaryAttributesAreDroppedAndTheRestIsRestored)
{
    auto xml = donorXml();
    // JUCE reads an attribute named with the base64: prefix as binary data; such attributes must
    // be dropped rather than turned into properties.
    xml->setAttribute ("base64:junk", "-1.");
    xml->setAttribute ("base64:huge", "2147483647.ABCD");
    // This adds a second attribute beside mix's plain value, which is still restored, so mix
    // should match the donor.
    paramElement (*xml, "mix")->setAttribute ("base64:value", "-1.");
    xml->getChildByName ("AB")->getChildElement (0)->setAttribute ("base64:slot", "1000000000.");

    restore (processor, binaryOf (*xml));

    EXPECT_FLOAT_EQ (plain (processor, "shadow"), 77.0f);
    EXPECT_FLOAT_EQ (plain (processor, "mix"), plain (donor, "mix"));
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("junk"));
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("huge"));
    EXPECT_FALSE (ProcessorTestAccess::abSlots (processor)[0].hasProperty ("slot"));

    for (size_t layer = 0; layer < 3; ++layer)
        EXPECT_TRUE (sameSamples (ProcessorTestAccess::userSamples (processor)[layer].load(), ProcessorTestAccess::userSamples (donor)[layer].load())) << layer;

    expectUsable();
}

TEST_F (BadState, NonFiniteValuesCountAsMissing)
{
    // 1e999 overflows a double to infinity, while -1e300 is finite as a double but not as a float.
    for (auto* text : { "nan", "NaN", "inf", "-inf", "1e999", "-1e300" })
    {
        auto xml = donorXml();
        paramElement (*xml, "shadow")->setAttribute ("value", text);
        paramElement (*xml, "l2level")->setAttribute ("value", text);
        paramElement (*xml, "threshold")->setAttribute ("value", text);
        paramElement (*xml, "mix")->setAttribute ("value", 70.0);

        // A second child of the same parameter must not bring the value back in either.
        auto* duplicate = new juce::XmlElement ("PARAM");
        duplicate->setAttribute ("id", "pitchLow");
        duplicate->setAttribute ("value", text);
        xml->addChildElement (duplicate);

        restore (processor, binaryOf (*xml));

        // Non-finite entries count as missing, giving shadow 55, l2level 70 and threshold -44
        // rather than the donor's values.
        EXPECT_FLOAT_EQ (plain (processor, "shadow"), 55.0f) << text;
        EXPECT_FLOAT_EQ (plain (processor, "l2level"), 70.0f) << text;
        EXPECT_FLOAT_EQ (plain (processor, "threshold"), -44.0f) << text;
        EXPECT_FLOAT_EQ (plain (processor, "pitchLow"), 45.0f) << text;
        EXPECT_FLOAT_EQ (plain (processor, "mix"), 70.0f) << text;

        for (auto* param : processor.getParameters())
            EXPECT_TRUE (std::isfinite (param->getValue())) << text << " " << param->getName (40);
    }
}

TEST_F (BadState, TheLastAbOfAStateWithTwoIsTheOneWrittenWithIt)
{
    auto xml = donorXml();
    auto* genuine = xml->getChildByName ("AB");
    // The stale copy claims slot B is active and holds shadow 11, and is inserted before the
    // genuine element.
    auto* stale = new juce::XmlElement (*genuine);
    stale->setAttribute ("active", 1);
    paramElement (*stale->getChildElement (0), "shadow")->setAttribute ("value", 11.0);
    xml->insertChildElement (stale, 0);

    restore (processor, binaryOf (*xml));

    // The genuine element, written last, wins: slot A is active and holds the donor's shadow of
    // 77.
    EXPECT_EQ (processor.getActiveAbSlot(), 0);
    EXPECT_FLOAT_EQ ((float) ProcessorTestAccess::abSlots (processor)[0].getChildWithProperty ("id", "shadow").getProperty ("value"), 77.0f);
    EXPECT_FALSE (processor.getParameterTree().state.getChildWithName ("AB").isValid());
}

TEST_F (BadState, AnAbNestedInASlotIsStrippedSoSavesHoldOnlyOne)
{
    auto xml = donorXml();
    auto* slotA = xml->getChildByName ("AB")->getChildElement (0);
    auto* nested = new juce::XmlElement ("AB");
    nested->setAttribute ("active", 1);
    nested->addChildElement (new juce::XmlElement ("Empty"));
    nested->addChildElement (new juce::XmlElement (*slotA));
    // An A/B element holding its own copy of slot A is nested inside slot A.
    slotA->addChildElement (nested);

    restore (processor, binaryOf (*xml));
    EXPECT_FALSE (ProcessorTestAccess::abSlots (processor)[0].getChildWithName ("AB").isValid());

    // Switching away and back loads slot A into the live state, which must not bring the nested
    // A/B element with it.
    processor.selectAbSlot (1);
    processor.selectAbSlot (0);
    EXPECT_FALSE (processor.getParameterTree().state.getChildWithName ("AB").isValid());

    const auto saved = juce::AudioProcessor::getXmlFromBinary (save (processor).getData(), (int) save (processor).getSize());
    int abCount = 0;

    // Only direct children of the saved root are counted, so exactly one A/B element must remain
    // at the top level.
    for (auto* child : saved->getChildIterator())
        abCount += child->hasTagName ("AB") ? 1 : 0;

    EXPECT_EQ (abCount, 1);

    for (auto* slot : saved->getChildByName ("AB")->getChildIterator())
        EXPECT_EQ (slot->getChildByName ("AB"), nullptr);
}

//==============================================================================
namespace
{
struct BlockCase
{
    const char* name;
    // Returns the encoded text stored as a layer's one-shot attribute.
    std::function<juce::String()> text;
};

juce::String blockText (juce::uint32 magic, juce::int32 frames, double rate, const std::vector<float>& samples, int missingBytes = 0)
{
    juce::MemoryOutputStream out;
    // The header is a 32-bit tag, a 32-bit frame count and a 64-bit rate, 16 bytes, followed by
    // 32-bit float samples.
    out.writeInt ((int) magic);
    out.writeInt (frames);
    out.writeDouble (rate);

    for (auto s : samples)
        out.writeFloat (s);

    auto block = out.getMemoryBlock();
    // missingBytes trims the end, so a value of 1 leaves the last float incomplete.
    block.setSize (block.getSize() - (size_t) missingBytes);
    // JUCE writes the byte count, a full stop and then the encoded data, which is the form the
    // count and full-stop cases edit.
    return block.toBase64Encoding();
}

std::vector<float> samplesWith (int frames, float special = 0.1f, int at = -1)
{
    // Two values per frame, all 0.1; when at is not negative the value at that index is replaced
    // with special.
    std::vector<float> samples ((size_t) frames * 2, 0.1f);

    if (at >= 0)
        samples[(size_t) at] = special;

    return samples;
}

// 1000 frames give 2000 floats, so the block is 16 + 8000 = 8016 bytes.
const juce::String validBlock = blockText (0x564C5331, 1000, 44100.0, samplesWith (1000));

const BlockCase badBlocks[] {
    { "wrongMagic", [] { return blockText (0x564C5332, 1000, 44100.0, samplesWith (1000)); } },
    { "oneByteShort", [] { return blockText (0x564C5331, 1000, 44100.0, samplesWith (1000), 1); } },
    { "oneSampleTooMany", [] { auto s = samplesWith (1000); s.push_back (0.1f); return blockText (0x564C5331, 1000, 44100.0, s); } },
    { "longerThanFiveSeconds", [] { return blockText (0x564C5331, 40001, 8000.0, samplesWith (40001)); } },
    { "rateBelow8k", [] { return blockText (0x564C5331, 1000, 7999.0, samplesWith (1000)); } },
    { "rateAbove192k", [] { return blockText (0x564C5331, 1000, 192001.0, samplesWith (1000)); } },
    { "rateNotANumber", [] { return blockText (0x564C5331, 1000, std::nan (""), samplesWith (1000)); } },
    { "rateInfinite", [] { return blockText (0x564C5331, 1000, HUGE_VAL, samplesWith (1000)); } },
    { "oneFrame", [] { return blockText (0x564C5331, 1, 44100.0, samplesWith (1)); } },
    { "negativeFrames", [] { return blockText (0x564C5331, -5, 44100.0, samplesWith (2)); } },
    { "headerOnly", [] { return blockText (0x564C5331, 1000, 44100.0, {}); } },
    { "sampleNotANumber", [] { return blockText (0x564C5331, 1000, 44100.0, samplesWith (1000, std::nanf (""), 1500)); } },
    { "sampleInfinite", [] { return blockText (0x564C5331, 1000, 44100.0, samplesWith (1000, HUGE_VALF, 3)); } },
    { "sampleAboveFullScale", [] { return blockText (0x564C5331, 1000, 44100.0, samplesWith (1000, 1.5f, 10)); } },
    { "sampleBelowFullScale", [] { return blockText (0x564C5331, 1000, 44100.0, samplesWith (1000, -1.0001f, 1999)); } },
    { "noFullStop", [] { return validBlock.replaceFirstOccurrenceOf (".", ""); } },
    { "negativeCount", [] { return "-1." + validBlock.fromFirstOccurrenceOf (".", false, false); } },
    { "countBeyondAnyBlock", [] { return "7680017." + validBlock.fromFirstOccurrenceOf (".", false, false); } },
    { "countOfGigabytes", [] { return "99999999999." + validBlock.fromFirstOccurrenceOf (".", false, false); } },
    { "textOfMoreThan12MillionCharacters", [] { return validBlock + juce::String::repeatedString ("A", 12000000); } },
    { "empty", [] { return juce::String(); } },
    { "notBlockText", [] { return juce::String ("hello"); } },
};

class BadOneShotBlock : public BadState,
                        public ::testing::WithParamInterface<BlockCase>
{
};
} // namespace

TEST_P (BadOneShotBlock, LeavesOnlyItsLayerWithoutAOneShot)
{
    auto xml = donorXml();
    // sample1 is the second layer; only its stored text is replaced, while the rest of the donor's
    // state stays intact.
    xml->setAttribute ("sample1", GetParam().text());

    restore (processor, binaryOf (*xml));

    EXPECT_EQ (ProcessorTestAccess::userSamples (processor)[1].load(), nullptr);
    // The layer keeps its name though its sample is dropped.
    EXPECT_EQ (processor.getUserSampleName (1), "Layer Two");
    EXPECT_TRUE (sameSamples (ProcessorTestAccess::userSamples (processor)[0].load(), ProcessorTestAccess::userSamples (donor)[0].load()));
    EXPECT_TRUE (sameSamples (ProcessorTestAccess::userSamples (processor)[2].load(), ProcessorTestAccess::userSamples (donor)[2].load()));
    EXPECT_FLOAT_EQ (plain (processor, "shadow"), 77.0f);
    EXPECT_FLOAT_EQ (plain (processor, "l2level"), 33.0f);
    // The restore clears the undo step made in SetUp.
    EXPECT_FALSE (processor.getEditHistory().canUndo());
    expectUsable();
}

INSTANTIATE_TEST_SUITE_P (Stored, BadOneShotBlock, ::testing::ValuesIn (badBlocks),
                          [] (const auto& instance) { return std::string (instance.param.name); });

TEST_F (BadState, BlocksAtTheLimitsAreAccepted)
{
    // 40000 frames at 8000 Hz with the first two values at +1 and -1 test the length, rate and
    // full-scale limits together; the third block tests two frames at 192000 Hz.
    auto samples = samplesWith (40000, 1.0f, 0);
    samples[1] = -1.0f;

    for (const auto& text : { validBlock,
                              blockText (0x564C5331, 40000, 8000.0, samples),
                              blockText (0x564C5331, 2, 192000.0, { 0.0f, 0.5f, -0.5f, 0.0f }) })
    {
        auto xml = donorXml();
        xml->setAttribute ("sample1", text);
        restore (processor, binaryOf (*xml));

        const auto* sample = ProcessorTestAccess::userSamples (processor)[1].load();
        ASSERT_NE (sample, nullptr);
        // Encoding the restored sample gives back exactly the same text, so accepted blocks are
        // kept without change.
        EXPECT_EQ (UserSampleBlock::encode (*sample), text);
    }
}
