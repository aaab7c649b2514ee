// What a host can hand the parameters: normalised values outside 0..1 or a NaN (broken automation
// or sessions), and typed text that holds no number. None of it may reach the engine or the state.
#include "ParameterLayout.h"
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
// The quiet NaN a broken host or session might hand over.
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

class HostValues : public ProcessorFixture
{
protected:
    /** Every parameter moved off its default by a step of its own, so a value falling back to the
        default or to an end of the range would show. */
    void moveEveryParameterOffItsDefault()
    {
        // Switches go to the opposite of their default, and every other parameter goes to
        // normalised 0.37, away from both ends.
        for (auto* param : processor.getParameters())
            param->setValueNotifyingHost (param->isBoolean() ? 1.0f - param->getDefaultValue() : 0.37f);
    }

    /** True when the stored state holds only numbers, each inside its parameter's range. */
    ::testing::AssertionResult stateIsFinite()
    {
        // The tree copy is the state a host would save.
        const auto state = processor.getParameterTree().copyState();

        for (const auto& child : state)
        {
            if (! child.hasType ("PARAM"))
                continue;

            const auto id = child.getProperty ("id").toString();
            // Stored values are plain, so they are checked against the plain range ends and not
            // against 0..1.
            const auto value = (float) child.getProperty ("value");
            const auto range = parameter (id).getNormalisableRange();

            // A NaN compares false with both ends, so only isfinite catches it.
            if (! std::isfinite (value) || value < range.start || value > range.end)
                return ::testing::AssertionFailure() << id << " stored as " << child.getProperty ("value").toString();
        }

        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F (HostValues, ANaNLeavesEveryParameterAsItWasAndASwitchOff)
{
    // Starting away from the defaults lets a NaN that falls back to the default show up.
    moveEveryParameterOffItsDefault();
    const auto before = normalisedValues();

    for (auto* param : processor.getParameters())
        param->setValueNotifyingHost (notANumber);

    const auto after = normalisedValues();

    for (size_t i = 0; i < after.size(); ++i)
    {
        // after[i] is paired with getParameters()[i], so this relies on normalisedValues keeping
        // that order.
        auto& param = *processor.getParameters()[(int) i];
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (param).getParameterID();

        // JUCE's switch keeps the host's value as it comes, and reads a NaN as off.
        EXPECT_EQ (after[i], param.isBoolean() ? 0.0f : before[i]) << id;
        EXPECT_TRUE (std::isfinite (plain (id))) << id;
    }

    EXPECT_TRUE (stateIsFinite());
}

TEST_F (HostValues, ValuesOutsideTheScaleAreClampedToItsEnds)
{
    // Each value is paired with the end it must clamp to, infinities included.
    for (const auto& [handed, expected] : { std::pair { -0.5f, 0.0f }, std::pair { 1.5f, 1.0f },
                                           std::pair { -std::numeric_limits<float>::infinity(), 0.0f },
                                           std::pair { std::numeric_limits<float>::infinity(), 1.0f } })
    {
        SCOPED_TRACE (handed);

        for (auto* param : processor.getParameters())
        {
            param->setValueNotifyingHost (handed);
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
            EXPECT_EQ (param->getValue(), expected) << id;
            // The plain value must be the range's minimum or maximum, found by converting the
            // clamped end.
            EXPECT_EQ (plain (id), parameter (id).convertFrom0to1 (expected)) << id;
        }

        EXPECT_TRUE (stateIsFinite());
    }
}

TEST_F (HostValues, TextWithoutAFiniteNumberLeavesAContinuousParameterAsItWas)
{
    // Moved off their defaults, so text that reset a parameter would differ from its current
    // value.
    setPlain ("mix", 70.0f);
    setPlain ("l1attack", 12.0f);

    for (const auto* id : { "mix", "l1attack", "threshold", "compRatio", "pitchHold" })
    {
        // Spellings of NaN and infinity, empty or blank text, letters, a unit before the number, a
        // lone sign or point, and 1e999, which overflows.
        for (const auto* text : { "nan", "-nan", "NaN %", "inf", "-inf dB", "", "  ", "abc", "dB 5", "-", ".", "1e999" })
        {
            SCOPED_TRACE (juce::String (id) + " <- '" + text + "'");
            auto& param = parameter (id);
            // Getting back the current normalised value means the text was ignored.
            EXPECT_EQ (param.getValueForText (text), param.getValue());
        }
    }
}

TEST_F (HostValues, TextWithANumberAndAUnitIsReadAsBefore)
{
    struct Case { const char* id; const char* text; float value; };

    // Numbers past the range clamp to its ends: 1e308 gives 100 and -7 gives 0 for mix, and -1e308
    // dB gives -60 for threshold.
    for (const auto c : { Case { "mix", "50 %", 50.0f }, Case { "mix", " +25", 25.0f }, Case { "mix", "12.5%", 12.5f },
                          Case { "mix", ".5", 0.5f }, Case { "output", "-6 dB", -6.0f }, Case { "l1attack", "2.5 ms", 2.5f },
                          Case { "compRatio", "4.0:1", 4.0f }, Case { "mix", "1e308", 100.0f }, Case { "mix", "-7", 0.0f },
                          Case { "threshold", "-1e308 dB", -60.0f } })
    {
        SCOPED_TRACE (juce::String (c.id) + " <- '" + c.text + "'");
        auto& param = parameter (c.id);
        // The parsed normalised value is converted back to plain units before comparing.
        EXPECT_NEAR (param.convertFrom0to1 (param.getValueForText (c.text)), c.value, 1.0e-4f);
    }
}

TEST (ValueTexts, AValueThatIsNotFiniteOrIsHugeShowsAsZeroOrItsLimitInsteadOfGarbage)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (percentText (nan, 0), "0 %");
    EXPECT_EQ (percentText (-inf, 0), "0 %");
    // A huge frequency is capped at 1000000 Hz, while NaN and infinity show as zero in the other
    // formats, or as Off for ghostGateText.
    EXPECT_EQ (hertzText (1.0e30f, 0), "1000000 Hz");
    EXPECT_EQ (roundedCentsText (nan, 0), "0 ct");
    EXPECT_EQ (toneText (nan, 0), "0 Hz");
    EXPECT_EQ (decibelText (nan, 0), "0.0 dB");
    EXPECT_EQ (ghostGateText (nan, 0), "Off");
    EXPECT_EQ (timeText (inf, 0), "0.0 ms");
    EXPECT_EQ (centsText (nan, 0), "0.0 ct");
    EXPECT_EQ (ratioText (nan, 0), "0.0:1");
}
