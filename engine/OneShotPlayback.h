#pragma once

#include "SoundEngine.h"

/** Starts a one-shot on the voice's next playhead with a variation other than the last one. */
void pickVariation (EngineVoice& voice, juce::Random& random) noexcept;

/** Sums the running playheads of bank one-shot `sound` at `rate` bank samples per output
    sample and advances them; a playhead falls idle at the end of its variation.

    The right channel is the same mono one-shot 14 bank samples later, which widens it.
    Returns the left sample.
*/
float playBankOneShot (std::array<EngineVoice::Playhead, 3>& playheads, const vl::TextureBank& bank,
                       int sound, double rate, float& right) noexcept;
