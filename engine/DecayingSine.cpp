#include "DecayingSine.h"

#include <array>
#include <cmath>

namespace vl
{
namespace
{
constexpr int blockSize = 32;

/** out[k] += re x stepSin[k] + im x stepCos[k]: the decaying sine over one block, expanded
    around the oscillator's value (re, im) at the block's start. */
void addBlock (float* out, const std::array<float, blockSize>& stepSin, const std::array<float, blockSize>& stepCos,
               float re, float im, int n) noexcept
{
    for (int k = 0; k < n; ++k)
        out[k] += re * stepSin[(size_t) k] + im * stepCos[(size_t) k];
}
} // namespace

void addDecayingSine (float* out, int count, double amplitude, double decay, double phase, double omega) noexcept
{
    std::array<float, blockSize> stepCos, stepSin; // decay^k cos (k omega), decay^k sin (k omega)
    const double rotateCos = decay * std::cos (omega), rotateSin = decay * std::sin (omega);
    double blockCos = 1.0, blockSin = 0.0;

    for (size_t k = 0; k < blockSize; ++k)
    {
        stepCos[k] = (float) blockCos;
        stepSin[k] = (float) blockSin;
        const double nextCos = blockCos * rotateCos - blockSin * rotateSin;
        blockSin = blockCos * rotateSin + blockSin * rotateCos;
        blockCos = nextCos;
    }

    // amplitude x decay^n x (cos, sin) (phase + n omega) at the start of the current block
    double re = amplitude * std::cos (phase), im = amplitude * std::sin (phase);
    int n = 0;

    for (; n + blockSize <= count; n += blockSize)
    {
        addBlock (out + n, stepSin, stepCos, (float) re, (float) im, blockSize);
        const double nextRe = re * blockCos - im * blockSin;
        im = re * blockSin + im * blockCos;
        re = nextRe;
    }

    addBlock (out + n, stepSin, stepCos, (float) re, (float) im, count - n);
}

} // namespace vl
