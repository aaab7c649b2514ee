#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

namespace vl
{

/** Draws exactly the numbers a juce::Random would, without a call per draw.

    Takes over the generator's position when made and hands it back when it goes, so draws made
    through it and through the generator before and after it follow one sequence. The generator
    must not be used directly while this object lives.
*/
class InlineRandom
{
public:
    explicit InlineRandom (juce::Random& generatorToFollow) noexcept
        : generator (generatorToFollow), seed ((uint64_t) generatorToFollow.getSeed())
    {
    }

    ~InlineRandom() { generator.setSeed ((juce::int64) seed); }

    InlineRandom (const InlineRandom&) = delete;
    InlineRandom& operator= (const InlineRandom&) = delete;

    /** The number juce::Random::nextFloat would return next: uniform in 0..1, never 1. */
    float nextFloat() noexcept
    {
        seed = (seed * multiplier + increment) & mask;
        const auto result = (float) (uint32_t) (seed >> 16) / 4294967296.0f;
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

    /** Moves on by count draws, as if each had been made. */
    void skip (uint64_t count) noexcept
    {
        uint64_t jumpMultiplier = 1, jumpIncrement = 0;
        uint64_t stepMultiplier = multiplier, stepIncrement = increment;

        for (; count != 0; count >>= 1)
        {
            if ((count & 1) != 0)
            {
                jumpMultiplier = jumpMultiplier * stepMultiplier;
                jumpIncrement = jumpIncrement * stepMultiplier + stepIncrement;
            }

            stepIncrement = (stepMultiplier + 1) * stepIncrement;
            stepMultiplier = stepMultiplier * stepMultiplier;
        }

        seed = (seed * jumpMultiplier + jumpIncrement) & mask;
    }

private:
    static constexpr uint64_t multiplier = 0x5deece66dULL;
    static constexpr uint64_t increment = 11;
    static constexpr uint64_t mask = 0xffffffffffffULL;

    juce::Random& generator;
    uint64_t seed;
};

} // namespace vl
