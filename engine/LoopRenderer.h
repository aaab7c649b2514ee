#pragma once

#include <vector>

namespace vl
{

/** Synthesises one channel of a looping texture at 48 kHz.

    Sets out to count samples (zeros) and renders sound `sound` into it, for channel 0 or 1; the
    two channels differ in their random sequence, in the tuning of some resonators and in the
    phase of some modulations. The same arguments always give the same samples. Only the loop
    textures of the sound table have recipes; any other index leaves the zeros. Allocates.
*/
void renderLoopSound (int sound, int channel, std::vector<float>& out, int count);

} // namespace vl
