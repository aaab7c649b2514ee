#pragma once

#include <array>
#include <vector>

/** A one-shot imported by the user into a layer: two channels of equal length at the file's own rate. */
struct UserSample
{
    std::array<std::vector<float>, 2> channels;
    double sampleRate = 48000.0;
};
