#include "DecayingSine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct SineCase
{
    double omega, decay;
    int count;
};

class DecayingSine : public ::testing::TestWithParam<SineCase> {};
} // namespace

TEST_P (DecayingSine, AddsTheDecayingSineToWhatIsThereAndNothingBeyond)
{
    const auto c = GetParam();
    const double amplitude = 0.8, phase = 0.13;
    std::vector<float> out ((size_t) c.count + 40, 0.5f);
    vl::addDecayingSine (out.data(), c.count, amplitude, c.decay, phase, c.omega);

    double worst = 0.0;

    for (int n = 0; n < c.count; ++n)
    {
        const double exact = 0.5 + amplitude * std::pow (c.decay, n) * std::sin (phase + n * c.omega);
        worst = std::max (worst, std::abs (out[(size_t) n] - exact));
    }

    EXPECT_LE (worst, 3.0e-7 * amplitude);

    for (size_t n = (size_t) c.count; n < out.size(); ++n)
        ASSERT_EQ (out[n], 0.5f) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Kernel, DecayingSine, ::testing::Values (
    SineCase { 0.01, 1.0, 300000 },     // slow and undamped for a long time: the recurrence must not drift
    SineCase { 2.9, 0.9999, 48000 },    // close to the Nyquist frequency
    SineCase { 0.3, 0.999, 1000 },      // fast decay, a partial block at the end
    SineCase { 1.0, 1.0, 31 },          // less than a block
    SineCase { 1.0, 1.0, 32 },          // exactly one block
    SineCase { 1.0, 1.0, 0 }            // nothing
));
