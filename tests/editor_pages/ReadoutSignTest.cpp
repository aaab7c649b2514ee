/*
 * Checks that no readout formatter prints a negative zero. Each case holds an already formatted
 * string and the text it must equal, so the formatters run once, when the table is built. The
 * single parameterised test compares the two strings, and PrintTo lets GoogleTest show a case by
 * its name instead of its bytes.
 */
#include <DecimalText.h>
#include <FxReadouts.h>
#include <Readouts.h>

#include <gtest/gtest.h>

namespace
{
struct TextCase
{
    const char* name;
    juce::String text, expected;
};

// GoogleTest calls this overload to print a parameter in test names and failure messages.
void PrintTo (const TextCase& c, std::ostream* os) { *os << c.name; }

class ReadoutSign : public ::testing::TestWithParam<TextCase>
{
};

// Values that round to zero read without a sign; values that do not keep it.
const TextCase cases[] {
    { "negative zero", decimalText (-0.0f, 1), "0.0" },
    { "small negative", decimalText (-0.04f, 1), "0.0" },
    { "negative tenth", decimalText (-0.06f, 1), "-0.1" },
    { "negative", decimalText (-12.04f, 1), "-12.0" },
    { "small positive", decimalText (0.04f, 1), "0.0" },
    { "two places", decimalText (-0.004f, 2), "0.00" },
    { "threshold at amount 0", thresholdText (0.0f * -30.0f * 0.01f), "thr 0.0 dB" },
    { "threshold", thresholdText (-12.0f), "thr -12.0 dB" },
    { "ceiling just below 0", ceilingText (-0.02f), "ceiling 0.0 dB" },
    { "ceiling", ceilingText (-1.0f), "ceiling -1.0 dB" },
    { "level just below full scale", levelText (0.999f), "0.0 dB" },
    { "level", levelText (0.5f), "-6.0 dB" },
    { "reduction just below 0", reductionText (-0.03f), "0.0 dB GR" },
    { "pitch just below 0", pitchReadoutText (-0.01f, false).fromLastOccurrenceOf ("   ", false, false), "0.0 Hz" },
};

// Text values that round to zero must lose their minus sign, while values that round away from
// zero keep it.
TEST_P (ReadoutSign, NoReadoutShowsANegativeZero)
{
    EXPECT_EQ (GetParam().text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Readouts, ReadoutSign, ::testing::ValuesIn (cases));
} // namespace
