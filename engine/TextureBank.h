#pragma once

#include <array>
#include <memory>
#include <vector>

namespace vl
{

/** The pre-rendered audio of every stored built-in sound, rendered once at 48 kHz.

    Indexed by sound index. A loop texture has two channels of 144000 samples in `loops`; a
    one-shot has four variations of 48000 samples one after the other in `oneShots`; a synth
    sound stores nothing. Immutable after construction, so any thread may read it.
*/
struct TextureBank
{
    TextureBank();

    std::array<std::array<std::vector<float>, 2>, 176> loops;
    std::array<std::vector<float>, 176> oneShots;
};

/** Returns the process-wide bank, rendering it on the first call. */
std::shared_ptr<const TextureBank> getSharedTextureBank();

} // namespace vl
