// The bank's renderers replace per-sample sines and exponentials with recurrences and leave out
// strike components that have decayed far below hearing; these tests hold them to the plain
// formulas of the reference renderers, sample by sample.
#include "LoopRenderer.h"
#include "OneShotRenderer.h"
#include "ReferenceRenderers.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr double tolerance = 1.0e-5;

struct Case
{
    int sound, variationOrChannel;
};

/** Largest absolute difference; fails when the lengths differ. */
double worstDifference (const std::vector<float>& fast, const std::vector<float>& reference)
{
    EXPECT_EQ (fast.size(), reference.size());
    double worst = 0.0;

    for (size_t i = 0; i < std::min (fast.size(), reference.size()); ++i)
        worst = std::max (worst, std::abs ((double) fast[i] - (double) reference[i]));

    return worst;
}

void expectOneShotsMatch (const std::vector<Case>& cases, const char* group)
{
    double worstOverall = 0.0;
    std::vector<float> fast;

    for (const auto& c : cases)
    {
        vl::renderOneShotSound (c.sound, c.variationOrChannel, fast);
        const double worst = worstDifference (fast, reference::renderOneShotSound (c.sound, c.variationOrChannel));
        EXPECT_LE (worst, tolerance) << "sound " << c.sound << " variation " << c.variationOrChannel;
        worstOverall = std::max (worstOverall, worst);
    }

    std::cout << group << ": largest difference from the reference " << worstOverall << "\n";
}
} // namespace

TEST (RendererMatch, EveryLoopTextureAndChannelMatchesTheReference)
{
    std::vector<float> fast;
    double worstOverall = 0.0;

    for (int sound = 0; sound < numSounds; ++sound)
    {
        if (soundTable[(size_t) sound].oneShot || soundTable[(size_t) sound].synth)
            continue;

        for (int channel = 0; channel < 2; ++channel)
        {
            vl::renderLoopSound (sound, channel, fast, 146400);
            const double worst = worstDifference (fast, reference::renderLoopSound (sound, channel, 146400));
            EXPECT_LE (worst, tolerance) << "sound " << sound << " channel " << channel;
            worstOverall = std::max (worstOverall, worst);
        }
    }

    std::cout << "loop textures: largest difference from the reference " << worstOverall << "\n";
}

TEST (RendererMatch, EveryVariationOfTheFirstOneShotsMatchesTheReference)
{
    std::vector<Case> cases;

    for (int sound = 0; sound < 44; ++sound)
        if (soundTable[(size_t) sound].oneShot)
            for (int variation = 0; variation < 4; ++variation)
                cases.push_back ({ sound, variation });

    ASSERT_EQ (cases.size(), 23u * 4u);
    expectOneShotsMatch (cases, "first one-shots");
}

TEST (RendererMatch, EveryLaterOneShotMatchesTheReference)
{
    // One variation of each, cycling through the four seeds: covers every category, pitched and
    // unpitched sounds, low- and high-passed noise, one and three strikes and both attack times.
    std::vector<Case> cases;

    for (int sound = 44; sound < 152; ++sound)
        cases.push_back ({ sound, sound % 4 });

    expectOneShotsMatch (cases, "later one-shots");
}

TEST (RendererMatch, IndicesWithoutARecipeOfTheirOwnMatchTheReference)
{
    // Below 44 they play the snap click; the bank never asks for them.
    expectOneShotsMatch ({ { 0, 0 }, { 14, 1 }, { 24, 2 }, { 31, 3 }, { -7, 0 } }, "fallback one-shots");
}
