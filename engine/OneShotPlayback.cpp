/*
 * Plays pre-rendered one-shots from a texture bank on up to three overlapping playheads per voice.
 * pickVariation starts the next playhead in turn on a new variation. Each call to playBankOneShot
 * then reads every running playhead with linear interpolation, adding them into left and a delayed
 * copy into right.
 */
#include "OneShotPlayback.h"

namespace
{
constexpr int32_t variationLength = 48000;
constexpr int32_t rightChannelOffset = 14;
}

void pickVariation (EngineVoice& voice, juce::Random& random) noexcept
{
    // Adding 1 to 3 to the last variation, modulo 4, never repeats it: after 2, the draws 0..2
    // give 3, 0 or 1.
    const auto variation = (voice.lastVariation + 1 + random.nextInt (3)) % 4;
    voice.playheads[(size_t) voice.nextPlayhead] = { 0.0, variation };
    voice.lastVariation = variation;
    voice.nextPlayhead = (voice.nextPlayhead + 1) % 3;
}

float playBankOneShot (std::array<EngineVoice::Playhead, 3>& playheads, const vl::TextureBank& bank,
                       int sound, double rate, float& right) noexcept
{
    auto left = 0.0f;
    right = 0.0f;

    for (auto& playhead : playheads)
    {
        if (playhead.position < 0.0)
            continue;

        const auto k = (int32_t) playhead.position;

        // The interpolation reads data[k + 1], so a playhead stops one sample before the
        // variation's end.
        if (k + 1 >= variationLength)
        {
            playhead.position = -1.0;
            continue;
        }

        const auto* data = bank.oneShots[(size_t) sound].data() + (size_t) playhead.variation * variationLength;
        const auto t = (float) (playhead.position - k);
        left += data[k] + (data[k + 1] - data[k]) * t;

        if (k - rightChannelOffset >= 0)
        {
            const auto* delayed = data + (k - rightChannelOffset);
            right += delayed[0] + (delayed[1] - delayed[0]) * t;
        }

        playhead.position += rate;
    }

    return left;
}
