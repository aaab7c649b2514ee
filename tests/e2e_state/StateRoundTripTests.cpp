// The plug-in's state through the host: saved by one instance, restored into a new one, a user
// one-shot carried in the state played by its layer, and every parameter reporting the restored
// value to the host even where automation had left it between its steps.
#include "ComponentStateXml.h"
#include "OffStepValues.h"
#include "DemoLoop.h"
#include "HostRunner.h"
#include "VelunderProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace hostrunner;

namespace
{
// Wraps the XML in the binary form a saved state has: a four-byte tag, the UTF-8 byte count of the
// text plus one for the trailing zero, the single-line text, then that zero byte. A text of 10
// bytes gets the count 11, and the block is 4 + 4 + 10 + 1 = 19 bytes long.
juce::MemoryBlock binaryState (const juce::XmlElement& xml)
{
    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine());
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Returns the value attribute of the first PARAM child with this id, or an empty string when there
// is none. An empty string never equals an expected text, and it reads as 0 through getFloatValue.
juce::String paramValue (const juce::XmlElement& state, const juce::String& id)
{
    for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param->getStringAttribute ("value");
    return {};
}

/** A one-shot block as the plug-in stores it: magic, frame count, rate, then both channels, little-endian. */
juce::String oneShotBlockText (const std::vector<float>& samples, double sampleRate)
{
    juce::MemoryOutputStream out;
    // The leading magic number is written as it is. The frame count that follows is the number of
    // samples per channel, not the total.
    out.writeInt ((int) 0x564C5331);
    out.writeInt ((int) samples.size());
    out.writeDouble (sampleRate);
    // Both channels get the same samples, one whole channel after the other rather than
    // interleaved. A block of n frames is therefore a 16-byte header followed by 2n floats.
    for (int channel = 0; channel < 2; ++channel)
        for (const auto sample : samples)
            out.writeFloat (sample);
    // Base64 lets the binary block sit in an XML attribute, and the test later compares this exact
    // text with what the plug-in saves back.
    return out.getMemoryBlock().toBase64Encoding();
}

/** Zero crossings per second of channel 0 over a stretch, halved: the frequency of a plain tone. */
double toneFrequency (const juce::AudioBuffer<float>& audio, int start, int length, double sampleRate)
{
    // A sign change is counted when one sample is below zero and the next is not, so an exact zero
    // counts as positive. The caller must keep start + length within the buffer.
    int crossings = 0;
    for (int i = start + 1; i < start + length; ++i)
        if ((audio.getSample (0, i - 1) < 0.0f) != (audio.getSample (0, i) < 0.0f))
            ++crossings;
    // Every cycle crosses zero twice. For example, 9000 samples at 44.1 kHz last 0.204 s, and a 1
    // kHz tone crosses 408 times in that span: 408 × 44100 / 18000 ≈ 999.6 Hz.
    return crossings * sampleRate / (2.0 * length);
}

// Before each test, the demo loop is written to demo.wav in a temporary folder that belongs to
// that test only. Every render reads that file and writes its output beside it.
class StateRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override { writeWav (path ("demo.wav"), makeDemoLoop(), demoLoopSampleRate); }

    juce::String path (const juce::String& name) const { return folder.path (name); }

    // A failed ASSERT inside this void helper returns from the helper only, so the calling test
    // keeps running with whatever files exist.
    void render (const juce::String& output, const juce::StringArray& options)
    {
        juce::StringArray arguments { "render", pluginPath(), "--in", path ("demo.wav"), "--out", path (output) };
        arguments.addArray (options);
        const auto result = runHost (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
    }

    juce::MemoryBlock load (const juce::String& name) const
    {
        juce::MemoryBlock block;
        juce::File (path (name)).loadFileAsData (block);
        return block;
    }

    TemporaryFolder folder;
};
} // namespace

TEST_F (StateRoundTrip, ANewInstanceRestoresEverythingAndSavesItBackIdentically)
{
    // The choice parameter trigger is set by its text here, and the stored state is checked later
    // to hold the number 2.0 for it.
    render ("first.wav", { "--program", "12", "--set", "l2tex=40", "--set", "trigger=Tail Duck", "--set", "l3fine=-37.5",
                           "--set", "limitOn=1", "--set", "pitchMode=Glide", "--set", "bendRange=7", "--state-out", path ("first.state") });
    render ("second.wav", { "--state-in", path ("first.state"), "--state-out", path ("second.state") });

    const auto first = load ("first.state"), second = load ("second.state");
    ASSERT_GT (first.getSize(), 0u);
    // Equal blocks mean the restored instance saved back every byte it loaded, with nothing lost
    // or reordered.
    EXPECT_TRUE (first == second) << "the restored instance saved a different state";

    const auto xml = stateXml (first);
    ASSERT_NE (xml, nullptr) << "not the framework's binary XML form";
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    EXPECT_EQ (xml->getStringAttribute ("schema"), "3");
    EXPECT_EQ (xml->getStringAttribute ("preset"), "12");
    EXPECT_EQ (paramValue (*xml, "l2tex"), "40.0");
    EXPECT_EQ (paramValue (*xml, "trigger"), "2.0");
    EXPECT_EQ (paramValue (*xml, "l3fine"), "-37.5");
    EXPECT_EQ (paramValue (*xml, "bendRange"), "7.0");
    ASSERT_NE (xml->getChildByName ("AB"), nullptr);
    EXPECT_EQ (xml->getChildByName ("AB")->getNumChildElements(), 2);

    const auto firstAudio = readWav (path ("first.wav")), secondAudio = readWav (path ("second.wav"));
    ASSERT_EQ (firstAudio.getNumSamples(), secondAudio.getNumSamples());
    // The two renders must be bit-identical on every channel, not just close, so restoring the
    // state must not change the audio at all.
    for (int c = 0; c < firstAudio.getNumChannels(); ++c)
        EXPECT_EQ (std::memcmp (firstAudio.getReadPointer (c), secondAudio.getReadPointer (c),
                                sizeof (float) * (size_t) firstAudio.getNumSamples()), 0) << "channel " << c;
}

TEST_F (StateRoundTrip, AOneShotInTheStateIsPlayedByItsLayerAndKeptByteForByte)
{
    render ("plain.wav", { "--state-out", path ("plain.state") });
    auto xml = stateXml (load ("plain.state"));
    ASSERT_NE (xml, nullptr);

    // A 1 kHz tone of 0.3 s, recorded at 44.1 kHz.
    std::vector<float> tone ((size_t) (0.3 * 44100.0));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / 44100.0);
    const auto blockText = oneShotBlockText (tone, 44100.0);
    xml->setAttribute ("sample0", blockText);
    xml->setAttribute ("sample0Name", "tone");
    // Deletes all AB children before the state is wrapped, so the edited state carries the
    // one-shot without them.
    xml->deleteAllChildElementsWithTagName ("AB");
    const auto withOneShot = binaryState (*xml);
    juce::File (path ("one-shot.state")).replaceWithData (withOneShot.getData(), withOneShot.getSize());

    // Layer 1 alone, playing its one-shot untuned; delta leaves only the shadow.
    const juce::StringArray soloLayer1 { "--set", "l1user=1", "--set", "l1track=0", "--set", "l2on=0", "--set", "l3on=0",
                                         "--set", "delta=1", "--set", "l1adsr=0" };
    juce::StringArray options { "--state-in", path ("one-shot.state"), "--state-out", path ("kept.state") };
    options.addArray (soloLayer1);
    render ("one-shot.wav", options);

    const auto shadow = readWav (path ("one-shot.wav"));
    // Measures 9000 samples starting at sample 2000 at the demo loop's rate. The test passes if
    // the result is within 60 Hz of the tone's 1 kHz.
    const auto frequency = toneFrequency (shadow, 2000, 9000, demoLoopSampleRate);
    EXPECT_NEAR (frequency, 1000.0, 60.0) << "the layer does not play the one-shot";

    const auto kept = stateXml (load ("kept.state"));
    ASSERT_NE (kept, nullptr);
    // Comparing the base64 text checks that the one-shot was saved back byte for byte after the
    // restored instance rendered.
    EXPECT_EQ (kept->getStringAttribute ("sample0"), blockText);
    EXPECT_EQ (kept->getStringAttribute ("sample0Name"), "tone");
}

namespace
{
/** Normalised values as velunder-host's `params` prints them, by VST3 parameter id. */
std::map<juce::String, float> printedValues (const juce::String& output)
{
    // Each line is split at its first space into an id and a number. Lines without a space are
    // ignored, a later line with the same id replaces an earlier one, and text that is not a
    // number reads as 0.
    std::map<juce::String, float> values;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.containsChar (' '))
            values[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false).getFloatValue();

    return values;
}

/** `--set-normalised` options putting every on/off parameter at `boolValue`, every stepped one
    halfway between two steps and every continuous one somewhere, as automation can.
*/
juce::StringArray offStepSettings (juce::AudioProcessor& layout, float boolValue)
{
    // The counter i gives each parameter its own position for offStepValue. Each value is printed
    // with 6 decimal places.
    juce::StringArray options;
    int i = 0;

    for (auto* param : layout.getParameters())
        options.addArray ({ "--set-normalised", dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID()
                                                    + "=" + juce::String (offStepValue (*param, i++, boolValue), 6) });

    return options;
}

// Runs once per boolean value given in the instantiation below. Its own processor instance is used
// only to list the parameters and to convert plain values to normalised ones, never to run audio.
class OffStepRestore : public StateRoundTrip, public ::testing::WithParamInterface<float>
{
protected:
    std::map<juce::String, float> params (const juce::StringArray& options)
    {
        juce::StringArray arguments { "params", pluginPath() };
        arguments.addArray (options);
        const auto result = runHost (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return printedValues (result.output);
    }

    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    VelunderProcessor layout;
};
} // namespace

TEST_P (OffStepRestore, EveryParameterReportsTheRestoredStateAfterAutomationLeftItBetweenSteps)
{
    render ("mixed.wav", { "--program", "12", "--set", "limitOn=1", "--set", "l2on=0", "--set", "satOn=1",
                           "--set", "l3adsr=0", "--set", "trigger=Tail Duck", "--state-out", path ("mixed.state") });
    const auto xml = stateXml (load ("mixed.state"));
    ASSERT_NE (xml, nullptr);

    // The same off-step settings go to two runs: alone, to see where automation leaves the values,
    // and followed by --state-in, to see that restoring the state replaces them.
    const auto offSteps = offStepSettings (layout, GetParam());
    auto options = offSteps;
    options.addArray ({ "--state-in", path ("mixed.state") });

    const auto before = params (offSteps);
    const auto restored = params (options);
    int bools = 0, boolsOn = 0;

    for (auto* param : layout.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        const auto id = ranged->getParameterID();
        ASSERT_EQ (restored.count (vst3Id (id)), 1u) << id;

        // The expected value is the stored plain value converted to the 0..1 scale. For example, a
        // stored on/off value of 1.0 is expected back as exactly 1.
        const auto expected = ranged->convertTo0to1 (paramValue (*xml, id).getFloatValue());
        // Discrete parameters must land exactly on a step. Continuous ones may differ by rounding
        // only.
        const auto tolerance = param->isDiscrete() ? 0.0f : 1.0e-6f;
        EXPECT_NEAR (restored.at (vst3Id (id)), expected, tolerance) << id;

        if (param->isBoolean())
        {
            // Confirms the run without a state really left each on/off parameter at the off-step
            // value. Without this, a correct restore could not be told apart from automation that
            // never took effect.
            EXPECT_FLOAT_EQ (before.at (vst3Id (id)), GetParam()) << id << ": the host did not leave it between steps";
            ++bools;
            boolsOn += expected == 1.0f ? 1 : 0;
        }
    }

    // The saved state must hold some on/off parameters on and some off. If they were all off, a
    // bool value of 0.35 could snap to off and pass by chance; if they were all on, 0.81 could.
    EXPECT_EQ (bools, 22);
    EXPECT_GT (boolsOn, 0);
    EXPECT_LT (boolsOn, 22);
}

// The two values sit on opposite sides of the midpoint, 0.35 below and 0.81 above, and each is
// named by its digits.
INSTANTIATE_TEST_SUITE_P (BoolsAt, OffStepRestore, ::testing::Values (0.35f, 0.81f),
                          [] (const auto& testCase) { return testCase.param < 0.5f ? "035" : "081"; });
