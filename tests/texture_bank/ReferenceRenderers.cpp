/*
 * Per-sample renderers at 48 kHz for the loop textures and one-shot sounds, driven by a seeded
 * juce::Random. renderLoopSound sets per-sound resonators and one-pole coefficients, then draws
 * one white-noise value every sample before any per-sound draws. It mixes clicks, drops, pulses or
 * hum through those filters. renderOneShotSound fills one second from modal partials (addModes),
 * filtered noise bursts (addNoise), per-sound code, or laterRecipe for sound 44 and up, then fades
 * the last 50 ms and scales the peak to 0.6. Each draw moves the generator for all later ones, so
 * the order of draws defines the output.
 */
#include "ReferenceRenderers.h"

#include "SoundTable.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace reference
{
namespace
{
constexpr float twoPiF = 6.2831855f;
constexpr float piF = 3.1415927f;
constexpr double twoPi = 6.283185307179586;

// Two-pole resonator with poles at radius r and angle 2 * pi * f / 48000. y1 and y2 hold its last
// two outputs.
struct Resonator
{
    float a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;

    void set (float f, float decayTime)
    {
        // r makes the ringing fall by 6.91 nepers, 60 dB, over decayTime. A decayTime of 0.01 s
        // gives r = exp(-6.91 / 480) ≈ 0.9857. Decays below 0.5 ms are raised to 0.5 ms, and f is
        // kept to 20..21600 Hz.
        const float r = std::exp (-6.91f / (std::max (decayTime, 0.0005f) * 48000.0f));
        f = std::min (std::max (f, 20.0f), 21600.0f);
        a1 = 2.0f * r * std::cos (twoPiF * f / 48000.0f);
        a2 = r * r;
        // The input scale (1 - r^2) / 2 shrinks as r nears 1, that is, for longer decays.
        gain = (1.0f - r * r) / 2.0f;
    }

    float tick (float x)
    {
        const float y = gain * x + a1 * y1 - a2 * y2;
        // y2 must take the old y1 before y1 is overwritten.
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Coefficient c for lp += c * (x - lp) with cutoff fc. For example, onePole(900) = 1 -
// exp(-0.1178) ≈ 0.111.
float onePole (float fc) { return 1.0f - std::exp (-twoPiF * fc / 48000.0f); }
} // namespace

std::vector<float> renderLoopSound (int sound, int channel, int count)
{
    std::vector<float> out ((size_t) count, 0.0f);
    // The seed mixes sound and channel, so each channel gets its own noise and events, while a
    // given pair always renders the same.
    juce::Random random (131 * sound + 7 * channel + 1520);
    auto rand = [&] { return random.nextFloat(); };
    auto bip = [&] { return 2.0f * random.nextFloat() - 1.0f; };
    // Resonators set with b sit 7% higher on channel 1. ch shifts LFO phases and the burst and
    // arch timings by channel.
    const float b = channel == 0 ? 1.0f : 1.07f;
    const auto ch = (float) channel;

    Resonator R0, R1, R2, R3;
    float c = 0, c2 = 0, lp = 0, lp2 = 0, e = 0, d = 0, acc = 0, hum = 0, ph = 0;

    struct Drop
    {
        float amp = 0, phase = 0, freq = 0, ratio = 1;
    };
    std::array<Drop, 6> drops {};

    switch (sound)
    {
        case 0:  R0.set (2200 * b, 0.004f); R1.set (3600, 0.003f); R2.set (5100 * b, 0.003f); c = onePole (900); break;
        case 1:  R0.set (6500 * b, 0.015f); R1.set (8200, 0.012f); R2.set (4300, 0.008f); break;
        case 2:  c = onePole (600); break;
        case 3:  R0.set (210 * b, 0.06f); R1.set (470, 0.05f); R2.set (980 * b, 0.03f); R3.set (1650, 0.02f); break;
        case 4:  R0.set (600 * b, 0.01f); R1.set (1300, 0.008f); R2.set (2600 * b, 0.006f); R3.set (380, 0.012f); break;
        case 5:  c = onePole (300); break;
        case 6:  R0.set (1800 * b, 0.01f); c = onePole (3000); break;
        case 7:  R0.set (3000 * b, 0.002f); c = onePole (5000); c2 = onePole (80); break;
        case 8:  R0.set (4000 * b, 0.0015f); R1.set (1500, 0.002f); break;
        case 9:  R0.set (650 * b, 0.012f); R1.set (1100, 0.01f); R2.set (2500 * b, 0.008f); break;
        case 10: c = onePole (6000); break;
        case 11: R0.set (1320 * b, 0.25f); R1.set (2870, 0.2f); R2.set (4410 * b, 0.15f); R3.set (6130, 0.12f); break;
        case 14: R0.set (140 * b, 0.05f); R1.set (330, 0.04f); R2.set (720 * b, 0.03f); R3.set (1100, 0.02f); break;
        // Sounds without a loop recipe return silence before any random draw.
        default: return out;
    }

    for (int i = 0; i < count; ++i)
    {
        // Drawn every sample for every sound, even where unused, so each sample opens with exactly
        // one draw before the sound's own.
        const float w = 2.0f * rand() - 1.0f;
        const float t = (float) i / 48000.0f;
        float y = 0;

        switch (sound)
        {
            case 0:
            {
                // Roughly once in 2500 samples a burst sets e to 0.3..1. e then decays by 0.99975
                // per sample and lifts the click probability from 0.002 toward 0.032.
                if (rand() < 0.0004f)
                    e = 0.3f + 0.7f * rand();
                e = e * 0.99975f;
                float p = 0;
                if (rand() < 0.002f + 0.03f * e)
                    p = bip();
                lp = lp + c * (w - lp);
                const float y1 = R1.tick (p), y0 = R0.tick (p), y2 = R2.tick (p);
                y = 0.8f * y1 + y0 + 0.6f * y2 + 0.04f * e * (w - lp);
                break;
            }
            case 1:
            {
                float p = 0;
                if (rand() < 0.008f)
                    p = bip();
                const float y1 = R1.tick (p), y0 = R0.tick (p), y2 = R2.tick (p);
                y = 0.7f * y1 + y0 + 0.4f * y2;
                break;
            }
            case 2:
            {
                // A new drop takes the first slot quieter than 0.01. With all six busy the event
                // is lost, though its triggering draw was still taken.
                if (rand() < 0.0012f)
                {
                    for (auto& drop : drops)
                    {
                        if (drop.amp < 0.01f)
                        {
                            drop.amp = 0.3f + 0.7f * rand();
                            drop.freq = 1200 + 2600 * rand();
                            drop.phase = 0;
                            // A drop's frequency rises 0.06% per sample while its amplitude falls
                            // by 0.9985, so it chirps upward as it dies.
                            drop.ratio = 1.0006f;
                            break;
                        }
                    }
                }
                float sum = 0;
                for (auto& drop : drops)
                {
                    // Drops at or below 0.001 stop advancing. Those between 0.001 and 0.01 still
                    // sound but can be reused.
                    if (drop.amp > 0.001f)
                    {
                        drop.phase = drop.phase + twoPiF * drop.freq / 48000.0f;
                        drop.freq = drop.freq * drop.ratio;
                        sum = sum + drop.amp * std::sin (drop.phase);
                        drop.amp = drop.amp * 0.9985f;
                    }
                }
                lp = lp + c * (w - lp);
                y = 0.15f * lp + 0.5f * sum;
                break;
            }
            case 3:
            case 14:
            {
                const float m = sound == 3 ? 55.0f : 22.0f, o = sound == 3 ? 0.35f : 0.22f;
                e = 0.5f + 0.5f * std::sin (twoPiF * o * t + ch);
                // Pulse accumulator: each crossing of 1 fires one click. For sound 3 with e = 1 it
                // advances 55 * 1.3 / 48000 per sample, about 71 clicks a second, jittered ±15% by
                // w. Subtracting 1 keeps the remainder, so the rate holds.
                acc = acc + (0.7f + 0.6f * e) * m * (1.0f + 0.15f * w) / 48000.0f;
                float p = 0;
                if (acc >= 1.0f)
                {
                    acc = acc - 1.0f;
                    // Click height follows e squared, so clicks fade out at the LFO's low point.
                    p = (0.5f + 0.5f * rand()) * e * e;
                }
                const float y1 = R1.tick (p), y0 = R0.tick (p), y2 = R2.tick (p), y3 = R3.tick (p);
                y = 0.7f * y1 + y0 + 0.45f * y2 + 0.25f * y3;
                break;
            }
            case 4:
            {
                // True on the first sample of each 0.55 s cycle. Channel 1's cycle is shifted by
                // 0.03 s, so its envelope restarts at 0.52 s, 30 ms before channel 0's.
                if (std::fmod (0.03f * ch + t, 0.55f) < 1.0f / 48000.0f)
                    e = 1;
                e = e * 0.9998f;
                float p = 0;
                if (rand() < 0.002f + 0.04f * e)
                    p = bip();
                const float y1 = R1.tick (p), y0 = R0.tick (p), y2 = R2.tick (p), y3 = R3.tick (p);
                y = 0.8f * y1 + y0 + 0.5f * y2 + 0.9f * y3;
                break;
            }
            case 5:
            {
                // The resonators are retuned every sample along slow sine sweeps. set changes only
                // the coefficients, so the ringing state carries across.
                R0.set ((400 + 260 * std::sin (twoPiF * 0.3f * t)) * b, 0.08f);
                R1.set ((950 + 500 * std::sin (twoPiF * 0.17f * t + 1)) * b, 0.06f);
                lp = lp + c * (w - lp);
                const float y1 = R1.tick (w), y0 = R0.tick (w);
                y = (0.55f + 0.45f * std::sin (twoPiF * 0.11f * t + ch)) * (2 * y1 + 3 * y0 + 0.6f * lp);
                break;
            }
            case 6:
            {
                // Phase of a 60 Hz hum. Its sine, plus a third harmonic at 0.4 of its level, sits
                // under the resonated noise and hiss.
                hum = hum + twoPiF * 60 / 48000;
                const float r = R0.tick (w);
                lp = lp + c * (w - lp);
                y = (0.75f + 0.25f * std::sin (twoPiF * 0.7f * t)) * 1.5f * r + 0.25f * (w - lp)
                  + 0.04f * (std::sin (hum) + 0.4f * std::sin (3 * hum));
                break;
            }
            case 7:
            {
                // k is a rare strong kick into the short resonator, and q a small pop of which
                // only the high-passed part (q - lp) is heard. lp2 adds an 80 Hz low-passed rumble
                // from w.
                float k = 0, q = 0;
                if (rand() < 0.0005f)
                    k = 4 * bip();
                if (rand() < 0.01f)
                    q = 0.6f * bip();
                const float r = R0.tick (k);
                lp = lp + c * (q - lp);
                lp2 = lp2 + c2 * (w - lp2);
                y = (q - lp) + 3 * r + 0.4f * lp2;
                break;
            }
            case 8:
            {
                const float m = 0.7f + 0.3f * std::sin (twoPiF * 6.3f * t) * std::sin (twoPiF * 0.4f * t);
                // About once in 20000 samples d jumps to 1, then decays by 0.9996 per sample,
                // cutting the level by up to 80% meanwhile.
                if (rand() < 0.00005f)
                    d = 1;
                d = d * 0.9996f;
                const float y0 = R0.tick (w), y1 = R1.tick (w);
                y = (1 - 0.8f * d) * (2 * y0 + y1) * m;
                break;
            }
            case 9:
            {
                hum = hum + twoPiF * 100 / 48000;
                // The swell is squared so it lingers near silence, and channel 1's is half a
                // radian ahead. A faint 100 Hz hum sits beneath it.
                const float base = 0.5f + 0.5f * std::sin (twoPiF * 0.3f * t + 0.5f * ch);
                const float s = base * base;
                const float y1 = R1.tick (w), y0 = R0.tick (w), y2 = R2.tick (w);
                y = 2 * s * (0.7f * y1 + y0 + 0.4f * y2) + 0.02f * std::sin (hum);
                break;
            }
            case 10:
                lp = lp + c * (w - lp);
                // sin(pi * t) gives a 2 s swell between 0.6 and 1 on the high-passed noise.
                y = (0.8f + 0.2f * std::sin (piF * t + ch)) * (w - lp);
                break;
            case 11:
            {
                // The arch over each 0.9 s cycle is 0 at its ends and 1 in the middle, and channel
                // 1 runs 50 ms ahead. It gates the noise and raises ph's modulation rate from 35
                // to 60 Hz.
                e = std::sin (piF * std::fmod (0.05f * ch + t, 0.9f) / 0.9f);
                ph = ph + twoPiF * (35 + 25 * e) / 48000;
                const float x = (0.5f + 0.5f * std::sin (ph)) * w * e;
                const float y1 = R1.tick (x), y0 = R0.tick (x), y2 = R2.tick (x), y3 = R3.tick (x);
                y = 0.8f * y1 + y0 + 0.6f * y2 + 0.4f * y3;
                break;
            }
            default:
                break;
        }

        out[(size_t) i] = y;
    }

    return out;
}

namespace
{
struct Mode
{
    float f, a, T;
};

void addModes (std::vector<float>& out, const std::vector<Mode>& modes, float start, float gain, juce::Random& random)
{
    // The start time in seconds becomes a sample index by truncation, so 1 - 1/2048 s gives 47976.
    const int first = (int) (start * 48000.0f);

    for (const auto& m : modes)
    {
        // Four draws per mode, in order: frequency within ±1.5%, level 0.85..1.15, decay spread
        // 0.85..1.15 and start phase 0..0.2 rad. They are taken even when the mode starts past the
        // end or below the floor.
        const float f = m.f * (1.0f + 0.03f * (random.nextFloat() - 0.5f));
        const float a0 = m.a * gain * (0.85f + 0.3f * random.nextFloat());
        const float spread = 0.85f + 0.3f * random.nextFloat();
        const double d = std::exp (-6.91 / ((double) spread * m.T * 48000.0));
        double p = 0.2 * random.nextFloat();
        double a = a0;

        // A partial stops at the buffer end or once its amplitude reaches 1e-5. With T = 0.01 s it
        // falls 60 dB per 10 ms, so 100 dB takes about 17 ms, 800 samples.
        for (int i = first; i < (int) out.size() && a > 0.00001; ++i)
        {
            out[(size_t) i] += (float) (a * std::sin (p));
            p += twoPi * f / 48000.0;
            a *= d;
        }
    }
}

void addNoise (std::vector<float>& out, float start, float ms, float gain, float hz, juce::Random& random)
{
    const int first = (int) (start * 48000.0f);
    const double c = std::exp (-twoPi * hz / 48000.0);
    // Burst length N is 0.8..1.2 times ms in samples, and at least 8; ms = 5 gives 192..288.
    // Writing runs for 3N samples under exp(-3i/N), so the tail ends near exp(-9).
    const int N = std::max (8, (int) ((0.8f + 0.4f * random.nextFloat()) * ms * 0.001f * 48000.0f));
    double lp = 0;

    for (int i = 0; i < 3 * N && first + i < (int) out.size(); ++i)
    {
        // One draw per written sample, low-passed at hz. A burst cut short at the buffer end draws
        // only for the samples it writes.
        lp = lp + (1 - c) * (2.0 * random.nextFloat() - 1.0 - lp);
        out[(size_t) (first + i)] += (float) (std::exp (-3.0 * i / N) * lp * gain);
    }
}

void laterRecipe (int sound, std::vector<float>& out, juce::Random& random)
{
    // Every parameter below comes from the entry's variant v, its category k and its root note.
    // The only random input is the noise drawn per sample.
    const auto& info = soundTable[(size_t) sound];
    const int v = info.variant, k = info.category;
    const bool pitched = info.rootNote >= 0;
    // Pitched entries use equal temperament from 440 Hz, so root 60 gives 440 * 2^(-9/12) ≈ 261.63
    // Hz. Unpitched ones step up from 150 Hz by 75 Hz per v % 11.
    const double F = pitched ? 440.0 * std::pow (2.0, (info.rootNote - 69) / 12.0) : 150.0 + 75.0 * (v % 11);
    const double T = 0.018 + 0.009 * (v % 7) + (k == 3 ? 0.03 : 0.0);
    const double A = v % 5 == 0 ? 0.0008 : 0.0002;
    // Three strikes when v % 6 == 4, spaced 6 + v % 9 ms apart: v % 9 = 1 gives 0.007 * 48000 =
    // 336 samples. Later strikes are scaled by 1 / (1 + 0.8s).
    const int strikes = v % 6 == 4 ? 3 : 1;
    const double ratio[5] = { 1.0, 1.5 + 0.17 * ((k + v) % 7), 2.3 + 0.21 * (v % 9), 3.7 + 0.3 * (v % 6), 5.1 + 0.31 * (v % 8) };
    const double c = std::exp (-twoPi * (1200.0 + 760.0 * ((k + 3 * v) % 11)) / 48000.0);
    const double toneWeight = pitched ? 0.8 : 0.12, noiseWeight = pitched ? 0.22 : 1.0;
    const double noiseDecay = pitched ? 0.0015 + 0.001 * (v % 5) : T;

    for (int s = 0; s < strikes; ++s)
    {
        const int start = (int) (s * 48000 * (0.006 + 0.001 * (v % 9)));
        double phase[5] = {};
        double lp = 0;

        for (int i = 0; i < 36000 && start + i < (int) out.size(); ++i)
        {
            const double t = i / 48000.0;
            double tone = 0;

            for (int j = 0; j < 5; ++j)
            {
                // Partials above 0.43 * 48000 = 20640 Hz are skipped, and their phase is not
                // advanced.
                if (F * ratio[j] > 0.43 * 48000.0)
                    continue;

                phase[j] += twoPi * F * ratio[j] / 48000.0;
                tone += std::sin (phase[j]) * std::exp (-t * (1 + 0.37 * j) / T) / (1 + 1.6 * j);
            }

            const double w = 2.0 * random.nextFloat() - 1.0;
            lp = lp + (1 - c) * (w - lp);
            // v % 3 == 0 picks the high-passed noise w - lp; otherwise the low-passed lp is used.
            const double noise = v % 3 == 0 ? w - lp : lp;
            // min(t / A, 1) ramps each strike in over about 38 or 10 samples. Tone partial j
            // decays at (1 + 0.37j) / T and is weighted 1 / (1 + 1.6j).
            out[(size_t) (start + i)] += (float) ((noiseWeight * std::exp (-t / noiseDecay) * noise + toneWeight * tone)
                                                  * std::min (t / A, 1.0) / (1 + 0.8 * s));
        }
    }
}

Resonator resonator (float f, float T)
{
    Resonator r;
    r.set (f, T);
    return r;
}
} // namespace

std::vector<float> renderOneShotSound (int sound, int variation)
{
    std::vector<float> out (48000, 0.0f);
    // Each variation of a sound draws its own jitter and noise, and a given pair always renders
    // the same.
    juce::Random random (31 * variation + 977 * sound + 2577);
    auto r = [&] { return random.nextFloat(); };
    auto modes = [&] (const std::vector<Mode>& m) { addModes (out, m, 0, 1, random); };
    auto noise = [&] (float s, float ms, float g, float hz) { addNoise (out, s, ms, g, hz, random); };

    switch (sound)
    {
        case 12: modes ({ { 95, 0.9f, 0.14f }, { 212, 0.6f, 0.09f }, { 480, 0.35f, 0.05f }, { 1250, 0.15f, 0.02f } }); noise (0, 5, 0.5f, 1200); noise (0, 0.5f, 0.15f, 6000); break;
        case 13: modes ({ { 2350, 1, 1.1f }, { 3720, 0.7f, 0.85f }, { 5180, 0.5f, 0.6f }, { 6890, 0.35f, 0.45f }, { 8410, 0.2f, 0.35f } }); noise (0, 0.4f, 0.4f, 9000); break;
        case 15:
            modes ({ { 620, 1, 0.9f }, { 1712, 0.35f, 0.4f }, { 3340, 0.15f, 0.25f } });
            noise (0, 1, 0.3f, 4000);
            // Samples above 0.25 in magnitude get a random push of up to 0.12 away from zero, with
            // one draw per such sample, in buffer order.
            for (auto& x : out)
                if (std::abs (x) > 0.25f)
                    x = x + 0.12f * r() * (x > 0 ? 1.0f : -1.0f);
            break;
        case 16: modes ({ { 190, 1, 0.09f }, { 420, 0.6f, 0.07f }, { 730, 0.45f, 0.05f }, { 1180, 0.3f, 0.04f }, { 1900, 0.15f, 0.03f } }); noise (0, 2, 0.6f, 3500); break;
        case 17:
        {
            const std::vector<Mode> fork { { 1830, 0.6f, 0.6f }, { 3270, 1, 0.8f }, { 4950, 0.7f, 0.6f }, { 7120, 0.45f, 0.45f }, { 9600, 0.25f, 0.3f } };
            modes (fork);
            noise (0, 0.3f, 0.5f, 10000);
            // A second, softer strike of the same modes at 0.4 gain comes 22..37 ms after the
            // first, with fresh jitter draws.
            const float s2 = 0.022f + 0.015f * r();
            addModes (out, fork, s2, 0.4f, random);
            noise (s2, 0.3f, 0.2f, 10000);
            break;
        }
        case 18: modes ({ { 1450, 1, 0.7f }, { 3980, 0.5f, 0.5f }, { 7620, 0.3f, 0.35f } }); noise (0, 0.5f, 0.35f, 8000); break;
        case 19: modes ({ { 980, 1, 0.25f }, { 2210, 0.6f, 0.18f }, { 3460, 0.4f, 0.14f }, { 5030, 0.3f, 0.1f } }); noise (0, 1, 0.4f, 6000); break;
        case 20:
        {
            // nextInt(5) gives 0..4, so there are 6..10 links. pow(r, 1.4) bunches their start
            // times toward 0 within 0.18 s.
            const int links = 6 + random.nextInt (5);
            for (int l = 0; l < links; ++l)
            {
                const float t = 0.18f * std::pow (r(), 1.4f);
                const float f = 2300 + 4700 * r();
                const float g = 0.3f + 0.7f * r();
                const float T = 0.1f + 0.05f * r();
                addModes (out, { { f, 1, T }, { 1.73f * f, 0.5f, 0.08f } }, t, g, random);
                noise (t, 0.3f, 0.2f, 9000);
            }
            break;
        }
        case 21:
        {
            auto P0 = resonator (1800, 0.004f), P1 = resonator (3200, 0.003f), P2 = resonator (5500, 0.002f);
            // Clicks run for 0.12..0.2 s (5760..9600 samples), with a probability that falls
            // linearly to zero at L. The next 2000 samples let the resonators ring out at equal
            // weight. These samples are assigned, not added.
            const int L = (int) ((0.12f + 0.08f * r()) * 48000.0f);
            for (int i = 0; i < L; ++i)
            {
                float x = 0;
                if (r() < 0.05f * (1.0f - (float) i / (float) L))
                    x = 6 * (2 * r() - 1);
                const float y0 = P0.tick (x), y1 = P1.tick (x), y2 = P2.tick (x);
                out[(size_t) i] = y0 + 0.8f * y1 + 0.5f * y2;
            }
            for (int i = L; i < L + 2000; ++i)
            {
                const float y0 = P0.tick (0), y1 = P1.tick (0), y2 = P2.tick (0);
                out[(size_t) i] = y0 + y1 + y2;
            }
            break;
        }
        case 22: modes ({ { 520, 1, 0.13f }, { 1340, 0.55f, 0.08f }, { 2650, 0.3f, 0.05f }, { 4100, 0.15f, 0.03f } }); noise (0, 1, 0.5f, 5000); break;
        case 32:
        case 33:
        {
            const float f0 = sound == 32 ? 540.0f : 420.0f;
            const float f1 = f0 * (1.0f + 0.02f * (r() - 0.5f));
            const float f2 = 1.48f * f1;
            const double T2 = sound == 32 ? 0.12 : 0.16;
            // Coefficient of a 180 Hz one-pole low-pass. Subtracting it high-passes two square
            // waves at f1 and 1.48 f1, whose envelope mixes a 12 ms snap with a T2 tail.
            const double c = 1 - std::exp (-twoPi * 180 / 48000);
            double lp = 0;
            for (int i = 0; i < 48000; ++i)
            {
                const double t = (double) i / 48000.0;
                const double q1 = t * f1 - std::floor (t * f1) < 0.5 ? 1 : -1;
                const double q2 = t * f2 - std::floor (t * f2) < 0.5 ? 1 : -1;
                const double e = 0.6 * std::exp (-t / 0.012) + 0.4 * std::exp (-t / T2);
                const double x = e * (q1 + q2);
                lp = lp + c * (x - lp);
                out[(size_t) i] = (float) (x - lp);
            }
            // A resonator at twice the upper square's frequency, mixed 2 to 0.6 with the dry
            // signal, colours the result in place.
            auto B = resonator (2 * f2, 0.004f);
            for (auto& x : out)
                x = 2 * B.tick (x) + 0.6f * x;
            break;
        }
        case 34: modes ({ { 587, 1, 0.35f }, { 845, 0.8f, 0.28f }, { 1418, 0.4f, 0.18f }, { 2120, 0.25f, 0.12f } }); noise (0, 1, 0.5f, 7000); break;
        case 35: modes ({ { 1040, 1, 0.3f }, { 2690, 0.35f, 0.15f }, { 4170, 0.15f, 0.08f } }); noise (0, 0.5f, 0.3f, 7000); break;
        case 36: modes ({ { 780, 1, 0.32f }, { 2010, 0.35f, 0.15f }, { 3120, 0.15f, 0.08f } }); noise (0, 0.5f, 0.3f, 6000); break;
        case 37: modes ({ { 2500, 1, 0.06f }, { 6200, 0.2f, 0.02f } }); noise (0, 0.4f, 0.4f, 8000); break;
        case 38: modes ({ { 880, 1, 0.07f }, { 1790, 0.4f, 0.04f }, { 3150, 0.2f, 0.02f } }); noise (0, 1, 0.5f, 5000); break;
        case 39: modes ({ { 1250, 0.6f, 1.2f }, { 3740, 1, 1 }, { 6230, 0.6f, 0.8f }, { 8720, 0.4f, 0.6f } }); noise (0, 0.2f, 0.3f, 10000); break;
        case 40:
        {
            // 8..13 jingles cluster toward the start within 0.06 s, then a low 210 Hz body mode is
            // added.
            const int jingles = 8 + random.nextInt (6);
            for (int j = 0; j < jingles; ++j)
            {
                const float t = 0.06f * std::pow (r(), 1.6f);
                const float f = 5200 + 3800 * r();
                const float g = 0.3f + 0.7f * r();
                const float T = 0.09f + 0.05f * r();
                addModes (out, { { f, 1, T }, { 1.31f * f, 0.4f, 0.06f } }, t, g, random);
            }
            modes ({ { 210, 0.5f, 0.05f } });
            break;
        }
        case 41: modes ({ { 380, 1, 0.25f }, { 690, 0.4f, 0.15f }, { 1150, 0.25f, 0.08f } }); noise (0, 2, 0.8f, 9000); break;
        case 42: modes ({ { 420, 1, 0.12f }, { 750, 0.4f, 0.06f } }); noise (0, 1.5f, 0.6f, 6000); break;
        case 43:
        {
            auto S0 = resonator (6200, 0.002f), S1 = resonator (8600, 0.0015f);
            // Noise ramps in over A (8..14 ms) and decays with time constant D (60..80 ms),
            // through two high resonators. Only the first 12000 samples, 0.25 s, are written.
            const double A = 0.008f + 0.006f * r();
            const double D = 0.06f + 0.02f * r();
            for (int i = 0; i < 12000; ++i)
            {
                const double t = i / 48000.0;
                const auto x = (float) (8 * (2.0 * r() - 1) * std::exp (-std::max (t - A, 0.0) / D) * std::min (t / A, 1.0));
                const float y0 = S0.tick (x), y1 = S1.tick (x);
                out[(size_t) i] = y0 + 0.7f * y1;
            }
            break;
        }
        default:
            // Sounds 44 and up follow laterRecipe. Any other unlisted sound below 44 gets a
            // generic bright click with a 3 ms noise burst.
            if (sound >= 44)
            {
                laterRecipe (sound, out, random);
            }
            else
            {
                modes ({ { 2500, 0.6f, 0.012f }, { 3900, 0.4f, 0.008f } });
                noise (0, 3, 1, 7000);
            }
            break;
    }

    // Linear fade over the last 2400 samples (50 ms) from sample 45600. The factor ends at 1/2400
    // on the final sample, not at zero.
    for (int k = 0; k < 2400; ++k)
        out[(size_t) (45600 + k)] *= 1.0f - (float) k / 2400.0f;

    // The peak is taken after the fade and then scaled to 0.6. The 1e-9 floor keeps a silent
    // buffer from dividing by zero.
    float peak = 0;
    for (auto x : out)
        peak = std::max (peak, std::abs (x));

    const double gain = 0.6 / std::max (peak, 1.0e-9f);
    for (auto& x : out)
        x = (float) (x * gain);

    return out;
}

} // namespace reference
