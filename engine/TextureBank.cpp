#include "TextureBank.h"

#include "LoopRenderer.h"
#include "OneShotRenderer.h"
#include "SoundTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vl
{
namespace
{
constexpr int loopLength = 144000;
constexpr int seamLength = 2400;
constexpr int variationLength = 48000;

/** Adds up the samples, or their squares, in double precision over four interleaved sums so the
    additions need not wait for each other. */
template <bool squared>
double sumOf (const std::vector<float>& samples)
{
    std::array<double, 4> sums {};
    size_t i = 0;

    for (; i + sums.size() <= samples.size(); i += sums.size())
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += squared ? (double) samples[i + k] * samples[i + k] : (double) samples[i + k];

    for (; i < samples.size(); ++i)
        sums[0] += squared ? (double) samples[i] * samples[i] : (double) samples[i];

    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

/** tanh (x) / 1.2 for |x| up to 400, the way tanhf would give it (within one step of the last
    bit), in arithmetic that vectorises: e^2|x| - 1 comes from a Taylor polynomial of e^(2|x| / 64)
    raised to the 64th power by squaring, which keeps its relative error near 1e-15 near zero and
    below 2e-10 up to |x| = 10; beyond that the result is 1 in single precision anyway. The
    samples of a loop never come near 400: after the gain no sample exceeds the loop's RMS of 0.2
    times the square root of its 288000 samples, x 1.2. */
float softLimit (float x) noexcept
{
    const double z = std::abs ((double) x) * (2.0 / 64.0);
    // e^z - 1
    const double q = z * (1.0 + z * (1.0 / 2 + z * (1.0 / 6 + z * (1.0 / 24 + z * (1.0 / 120 + z * (1.0 / 720
                   + z * (1.0 / 5040 + z * (1.0 / 40320 + z * (1.0 / 362880)))))))));
    const double p = 1.0 + q;
    const double p2 = p * p, p4 = p2 * p2, p8 = p4 * p4, p16 = p8 * p8, p32 = p16 * p16;
    // p^64 - 1 = (p - 1)(p + 1)(p^2 + 1)(p^4 + 1)(p^8 + 1)(p^16 + 1)(p^32 + 1)
    const double expm1 = q * (p + 1.0) * (p2 + 1.0) * (p4 + 1.0) * (p8 + 1.0) * (p16 + 1.0) * (p32 + 1.0);
    return std::copysign ((float) (expm1 / (expm1 + 2.0)), x) / 1.2f;
}

/** Crossfades the head of the loop with equal power into what was rendered past its end, so the
    wrap from the last sample to the first continues the signal, then removes the DC offset.
    Returns the sum of the squares of the result. */
double makeSeamlessLoop (std::vector<float>& loop, const std::vector<float>& rendered)
{
    loop.assign (rendered.begin(), rendered.begin() + loopLength);

    for (int k = 0; k < seamLength; ++k)
    {
        const float w = (float) k / (float) seamLength;
        loop[(size_t) k] = std::sqrt (w) * rendered[(size_t) k] + std::sqrt (1.0f - w) * rendered[(size_t) (loopLength + k)];
    }

    const auto mean = (float) (sumOf<false> (loop) / loopLength);

    for (auto& x : loop)
        x -= mean;

    return sumOf<true> (loop);
}
} // namespace

TextureBank::TextureBank()
{
    std::vector<float> scratch;

    for (size_t s = 0; s < soundTable.size(); ++s)
    {
        const auto& info = soundTable[s];

        if (info.synth)
            continue;

        if (info.oneShot)
        {
            auto& variations = oneShots[s];
            variations.reserve (4 * variationLength);

            for (int v = 0; v < 4; ++v)
            {
                renderOneShotSound ((int) s, v, scratch);
                variations.insert (variations.end(), scratch.begin(), scratch.end());
            }

            continue;
        }

        double squares = 0.0;

        for (int c = 0; c < 2; ++c)
        {
            renderLoopSound ((int) s, c, scratch, loopLength + seamLength);
            squares += makeSeamlessLoop (loops[s][(size_t) c], scratch);
        }

        // Both channels together to an RMS of 0.2, then the soft limit.
        const double rms = std::sqrt (squares / (2.0 * loopLength) + 1.0e-12);
        const auto drive = 1.2f * (float) (0.2 / rms);

        for (auto& channel : loops[s])
            for (auto& x : channel)
                x = softLimit (drive * x);
    }
}

std::shared_ptr<const TextureBank> getSharedTextureBank()
{
    static const std::shared_ptr<const TextureBank> bank = std::make_shared<const TextureBank>();
    return bank;
}

} // namespace vl
