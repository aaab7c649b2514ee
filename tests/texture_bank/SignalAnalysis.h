#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

namespace analysis
{
constexpr double pi = 3.141592653589793;

enum class Window
{
    none, // for sounds that die away within the transform
    hann  // for steady sounds
};

/** Magnitude spectrum of the first 2^log2Size samples, in bins of 48000 / 2^log2Size Hz. */
inline std::vector<double> magnitudeSpectrum (const float* samples, int log2Size, Window window)
{
    const size_t n = size_t (1) << log2Size;
    std::vector<std::complex<double>> x (n);

    for (size_t i = 0; i < n; ++i)
        x[i] = samples[i] * (window == Window::hann ? 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) n) : 1.0);

    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        if (i < j)
            std::swap (x[i], x[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, -2.0 * pi / (double) length);

        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w (1.0);

            for (size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const auto a = x[start + k], b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
            }
        }
    }

    std::vector<double> magnitude (n / 2);

    for (size_t i = 0; i < n / 2; ++i)
        magnitude[i] = std::abs (x[i]);

    return magnitude;
}

/** The frequency of the strongest spectral peak between lowHz and highHz, refined between bins. */
inline double peakFrequency (const float* samples, int log2Size, Window window, double lowHz, double highHz)
{
    const auto magnitude = magnitudeSpectrum (samples, log2Size, window);
    const double binHz = 48000.0 / (double) (size_t (1) << log2Size);
    size_t best = (size_t) std::ceil (lowHz / binHz);

    for (size_t i = best; i < magnitude.size() && (double) i * binHz <= highHz; ++i)
        if (magnitude[i] > magnitude[best])
            best = i;

    if (best == 0 || best + 1 >= magnitude.size())
        return (double) best * binHz;

    const double a = std::log (magnitude[best - 1] + 1e-30), b = std::log (magnitude[best] + 1e-30),
                 c = std::log (magnitude[best + 1] + 1e-30);
    return ((double) best + 0.5 * (a - c) / (a - 2.0 * b + c)) * binHz;
}

/** RMS over consecutive frames of frameLength samples. */
inline std::vector<double> rmsFrames (const std::vector<float>& samples, size_t frameLength)
{
    std::vector<double> frames;

    for (size_t start = 0; start + frameLength <= samples.size(); start += frameLength)
    {
        double sum = 0.0;

        for (size_t i = start; i < start + frameLength; ++i)
            sum += (double) samples[i] * samples[i];

        frames.push_back (std::sqrt (sum / (double) frameLength));
    }

    return frames;
}

/** The lag in lowLag..highLag (which may be negative) at which the mean-removed sequence b best
    matches a shifted by it, that is b[i + lag] against a[i], averaged over the overlap. */
inline int bestLag (std::vector<double> a, std::vector<double> b, int lowLag, int highLag)
{
    for (auto* x : { &a, &b })
    {
        double mean = 0.0;

        for (auto v : *x)
            mean += v;

        mean /= (double) x->size();

        for (auto& v : *x)
            v -= mean;
    }

    int best = lowLag;
    double bestScore = -1.0e300;

    for (int lag = lowLag; lag <= highLag; ++lag)
    {
        double sum = 0.0;
        int overlap = 0;

        for (int i = std::max (0, -lag); i < (int) a.size() && i + lag < (int) b.size(); ++i, ++overlap)
            sum += a[(size_t) i] * b[(size_t) (i + lag)];

        if (overlap > 0 && sum / overlap > bestScore)
        {
            bestScore = sum / overlap;
            best = lag;
        }
    }

    return best;
}

/** Pearson correlation of two sequences of the same length. */
inline double correlation (const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = (double) a.size();
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;

    for (size_t i = 0; i < a.size(); ++i)
    {
        sa += a[i];
        sb += b[i];
        saa += a[i] * a[i];
        sbb += b[i] * b[i];
        sab += a[i] * b[i];
    }

    return (sab - sa * sb / n) / std::sqrt ((saa - sa * sa / n) * (sbb - sb * sb / n));
}

/** FNV-1a over the bit patterns of the samples. */
inline uint64_t hashSamples (const std::vector<float>& samples, uint64_t hash = 14695981039346656037ull)
{
    for (auto x : samples)
    {
        uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);

        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }

    return hash;
}
} // namespace analysis
