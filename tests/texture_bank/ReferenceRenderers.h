#pragma once

#include <vector>

/** The texture recipes written out directly, one formula per step with a sine and an
    exponential wherever the recipe names one: slow, but plainly right. The bank's renderers must
    give the same samples. */
namespace reference
{
std::vector<float> renderLoopSound (int sound, int channel, int count);
std::vector<float> renderOneShotSound (int sound, int variation);
} // namespace reference
