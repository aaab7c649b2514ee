// A host may leave a parameter between its steps (an on/off switch at 0.35 reads as "off"). After
// any restore, every parameter must report the normalised value of what was restored, and the host
// must have been told of every value that changed, or it shows, automates and saves another one.
#include "OffStepValues.h"
#include "StateFixture.h"

#include <cmath>
#include <functional>
#include <map>

namespace
{
/** Plain values by parameter identifier. */
using PlainValues = std::map<juce::String, float>;

PlainValues plainValuesIn (const juce::ValueTree& state)
{
    PlainValues values;

    for (const auto& child : state)
        if (child.hasType (StateKeys::paramType))
            values.emplace (child.getProperty (StateKeys::idProperty).toString(), (float) child.getProperty (StateKeys::valueProperty));

    return values;
}

PlainValues plainValuesOf (VelunderProcessor& p)
{
    PlainValues values;

    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            values[ranged->getParameterID()] = ProcessorFixture::plain (p, ranged->getParameterID());

    return values;
}

/** Every on/off parameter at `boolValue`, every stepped one halfway between two steps, every
    continuous one somewhere, as a host sets them.
*/
void leaveEveryParameterOffItsSteps (VelunderProcessor& p, float boolValue)
{
    int i = 0;

    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (offStepValue (*param, i++, boolValue));
}

/** On and off parameters both ways, and the other parameters away from the start-up values. */
void setAMixOfValues (VelunderProcessor& p)
{
    int i = 0;

    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        const auto target = param->isBoolean() ? (float) (i % 2) : (float) (i % 7 + 1) / 8.0f;
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (target)));
        ++i;
    }
}

/** The values the host was last told, by parameter index. */
struct HostReports : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { told[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> told;
};

/** Prepares what a route restores, calls `leaveOffSteps`, restores, and returns the plain values restored. */
using Route = PlainValues (*) (VelunderProcessor&, const std::function<void()>& leaveOffSteps);

PlainValues hostState (VelunderProcessor& p, const std::function<void()>& leaveOffSteps)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    leaveOffSteps();
    p.setStateInformation (saved.getData(), (int) saved.getSize());

    juce::MemoryBlock savedAgain;
    p.getStateInformation (savedAgain);
    EXPECT_TRUE (savedAgain == saved) << "the restored instance saves other bytes than it was given";

    return plainValuesIn (juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize())));
}

PlainValues storedAbSlot (VelunderProcessor& p, const std::function<void()>& leaveOffSteps)
{
    p.copyToOtherAbSlot();
    const auto stored = ProcessorTestAccess::abSlots (p)[1].createCopy();
    leaveOffSteps();
    p.selectAbSlot (1);
    return plainValuesIn (stored);
}

PlainValues presetFile (VelunderProcessor& p, const std::function<void()>& leaveOffSteps)
{
    const auto file = VelunderProcessor::getPresetsFolder().getChildFile ("Mixed.vlpreset");
    EXPECT_TRUE (p.savePresetFile (file));
    leaveOffSteps();
    EXPECT_TRUE (p.loadPresetFile (file));
    return plainValuesIn (juce::ValueTree::fromXml (*juce::parseXML (file)));
}

PlainValues factoryProgram (VelunderProcessor& p, const std::function<void()>& leaveOffSteps)
{
    leaveOffSteps();
    p.setCurrentProgram (12);
    return plainValuesOf (p);
}

PlainValues userDefaults (VelunderProcessor& p, const std::function<void()>& leaveOffSteps)
{
    EXPECT_TRUE (p.saveUserDefaults());
    leaveOffSteps();
    ProcessorTestAccess::loadUserDefaults (p);
    return plainValuesOf (p);
}

struct OffStepCase
{
    const char* name;
    Route route;
    float boolValue;
};

const OffStepCase offStepCases[] {
    { "HostStateFromBoolsAt035", hostState, 0.35f },       { "HostStateFromBoolsAt081", hostState, 0.81f },
    { "StoredAbSlotFromBoolsAt035", storedAbSlot, 0.35f }, { "StoredAbSlotFromBoolsAt081", storedAbSlot, 0.81f },
    { "PresetFileFromBoolsAt035", presetFile, 0.35f },     { "PresetFileFromBoolsAt081", presetFile, 0.81f },
    { "FactoryProgramFromBoolsAt035", factoryProgram, 0.35f }, { "FactoryProgramFromBoolsAt081", factoryProgram, 0.81f },
    { "UserDefaultsFromBoolsAt035", userDefaults, 0.35f }, { "UserDefaultsFromBoolsAt081", userDefaults, 0.81f },
};

class OffStepRestore : public StateFixture, public ::testing::WithParamInterface<OffStepCase>
{
};
} // namespace

TEST_P (OffStepRestore, EveryParameterReportsTheRestoredValueAndTheHostHearsIt)
{
    const auto& c = GetParam();
    setAMixOfValues (processor);

    HostReports host;
    processor.addListener (&host);
    std::vector<float> before;

    const auto restored = c.route (processor, [&]
    {
        leaveEveryParameterOffItsSteps (processor, c.boolValue);
        before = normalisedValues (processor);
        host.told.clear();
    });

    processor.removeListener (&host);
    int bools = 0, boolsOnAStepBefore = 0;

    for (auto* param : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        const auto index = param->getParameterIndex();
        ASSERT_EQ (restored.count (id), 1u) << id;

        // A continuous value may come back from the round trip through its range a float step away.
        const auto tolerance = param->isDiscrete() ? 0.0f : 1.0e-6f;
        EXPECT_NEAR (param->getValue(), ranged->convertTo0to1 (restored.at (id)), tolerance) << id;

        if (param->getValue() != before[(size_t) index])
        {
            ASSERT_EQ (host.told.count (index), 1u) << id << " changed without telling the host";
            EXPECT_NEAR (host.told.at (index), param->getValue(), tolerance) << id;
        }

        if (param->isBoolean())
        {
            ++bools;
            // A switch handed a value between its steps reads as off or on at once.
            boolsOnAStepBefore += before[(size_t) index] == 0.0f || before[(size_t) index] == 1.0f ? 1 : 0;
        }
    }

    EXPECT_EQ (bools, 22);
    EXPECT_EQ (boolsOnAStepBefore, 22);
}

INSTANTIATE_TEST_SUITE_P (AllRoutes, OffStepRestore, ::testing::ValuesIn (offStepCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
