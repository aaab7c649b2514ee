// Values a host hands the built plug-in as they are: normalised values outside 0..1 or a NaN (broken
// automation or sessions), and typed text through the plug-in's own text conversion, as a DAW's
// typed-value field does. Neither the engine nor the stored state may see anything but a value in range.
#include "ComponentStateXml.h"
#include "HostRunner.h"
#include "VelunderProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace hostrunner;

namespace
{
class HostValues : public ::testing::Test
{
protected:
    /** Runs `params` with `options`, storing the state in `stateName`; returns the values printed. */
    std::map<juce::String, float> params (const juce::StringArray& options, const juce::String& stateName = {})
    {
        juce::StringArray arguments { "params", pluginPath() };
        arguments.addArray (options);

        if (stateName.isNotEmpty())
            arguments.addArray ({ "--state-out", folder.path (stateName) });

        const auto result = runHost (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;

        std::map<juce::String, float> values;
        for (const auto& line : juce::StringArray::fromLines (result.output))
            if (line.containsChar (' '))
                values[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false).getFloatValue();

        return values;
    }

    /** The stored values of the state file `name`, by parameter identifier. */
    std::map<juce::String, juce::String> storedValues (const juce::String& name)
    {
        juce::MemoryBlock block;
        juce::File (folder.path (name)).loadFileAsData (block);
        std::map<juce::String, juce::String> values;

        if (const auto xml = stateXml (block))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                values[param->getStringAttribute ("id")] = param->getStringAttribute ("value");

        return values;
    }

    /** Every parameter of the state file `name` is stored as a number inside its range. */
    void expectStoredValuesInRange (const juce::String& name)
    {
        const auto stored = storedValues (name);
        ASSERT_EQ (stored.size(), (size_t) layout.getParameters().size());

        for (const auto& [id, text] : stored)
        {
            // Stored as a double with more digits than the parameter's float holds.
            const auto value = (float) text.getDoubleValue();
            const auto range = layout.getParameterTree().getParameter (id)->getNormalisableRange();
            EXPECT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end) << id << " stored as " << text;
        }
    }

    float storedValue (const juce::String& state, const juce::String& id) { return storedValues (state)[id].getFloatValue(); }

    /** The value a new instance stores for `id`, with nothing handed to it. */
    float untouched (const juce::String& id)
    {
        if (! juce::File (folder.path ("untouched.state")).exists())
            params ({}, "untouched.state");

        return storedValue ("untouched.state", id);
    }

    TemporaryFolder folder;
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    VelunderProcessor layout;
};
} // namespace

TEST_F (HostValues, ANaNKeepsTheValueAndValuesOutsideTheScaleAreClampedOnTheWayToEngineAndState)
{
    juce::StringArray options;

    for (const auto* setting : { "mix=nan", "threshold=nan", "l1attack=nan", "l1tex=nan", "l2transpose=nan",
                                 "delta=nan", "output=-0.5", "compRatio=1.5", "l3tex=1.5",
                                 "bendRange=-0.5", "satOn=1.5" })
        options.addArray ({ "--set-normalised", setting });

    params (options, "handed.state");
    expectStoredValuesInRange ("handed.state");

    for (const auto* id : { "mix", "threshold", "l1attack", "l1tex", "l2transpose", "delta" })
        EXPECT_EQ (storedValue ("handed.state", id), untouched (id)) << id;

    EXPECT_EQ (storedValue ("handed.state", "output"), -12.0f);
    EXPECT_EQ (storedValue ("handed.state", "compRatio"), 20.0f);
    EXPECT_EQ (storedValue ("handed.state", "l3tex"), 175.0f);
    EXPECT_EQ (storedValue ("handed.state", "bendRange"), 0.0f);
    EXPECT_EQ (storedValue ("handed.state", "satOn"), 1.0f);

    // A new instance opened with that state reports only values on the host's scale.
    const auto reported = params ({ "--state-in", folder.path ("handed.state") });

    for (auto* param : layout.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
        ASSERT_EQ (reported.count (vst3Id (id)), 1u) << id;
        const auto value = reported.at (vst3Id (id));
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << id << " reported as " << value;
    }
}

TEST_F (HostValues, TypedTextWithoutAFiniteNumberLeavesTheParameterAndTextWithAUnitIsRead)
{
    params ({ "--set-text", "mix=nan", "--set-text", "threshold=abc", "--set-text", "l1attack=", "--set-text", "compRatio=-nan",
              "--set-text", "output=-6 dB", "--set-text", "l2attack=2.5 ms", "--set-text", "l1level=50 %" },
            "typed.state");
    expectStoredValuesInRange ("typed.state");

    for (const auto* id : { "mix", "threshold", "l1attack", "compRatio" })
        EXPECT_EQ (storedValue ("typed.state", id), untouched (id)) << id;

    EXPECT_NEAR (storedValue ("typed.state", "output"), -6.0f, 1.0e-4f);
    EXPECT_NEAR (storedValue ("typed.state", "l2attack"), 2.5f, 1.0e-4f);
    EXPECT_NEAR (storedValue ("typed.state", "l1level"), 50.0f, 1.0e-4f);
}
