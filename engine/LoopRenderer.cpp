/*
 * Synthesises looping noise textures at a fixed 48 kHz, one channel at a time. renderLoopSound
 * seeds a generator from the sound and channel, wraps it with the output buffer in a LoopContext
 * and dispatches to a recipe. Each recipe tunes its resonators and filter state, then gives
 * LoopContext::run a lambda that turns white noise and time into one output sample. Every draw
 * comes from that seeded generator in a fixed order, so the same arguments always give the same
 * samples.
 */
#include "LoopRenderer.h"

#include "InlineRandom.h"
#include "TwoPoleResonator.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vl
{
namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;

// Coefficient for lp += k * (x - lp) at 48 kHz; several recipes subtract lp from the input to keep
// only the part above the cutoff.
float onePoleCoefficient (float cutoffHz) noexcept
{
    return 1.0f - std::exp (-twoPi * cutoffHz / 48000.0f);
}

/** What every recipe works with: the generator, the output and the channel's offsets. */
struct LoopContext
{
    InlineRandom& random;
    float* out;
    int count;
    float detune;  // 1 on channel 0, 1.07 on channel 1
    float channel; // 0 or 1, shifts some modulations

    float bipolar() noexcept { return 2.0f * random.nextFloat() - 1.0f; }

    /** Calls sample (white noise, time in s) for every sample and stores what it returns. */
    template <typename SampleFunction>
    void run (SampleFunction&& sample)
    {
        for (int i = 0; i < count; ++i)
        {
            // The white sample is drawn before the recipe runs, so each sample uses this draw
            // first and then the recipe's own. Reordering the draws changes every rendered loop.
            const float white = 2.0f * random.nextFloat() - 1.0f;
            out[i] = sample (white, (float) i / 48000.0f);
        }
    }
};

void renderCrushedLeaves (LoopContext& c)
{
    TwoPoleResonator r0, r1, r2;
    r0.tune (2200.0f * c.detune, 0.004f);
    r1.tune (3600.0f, 0.003f);
    r2.tune (5100.0f * c.detune, 0.003f);
    const float lpCoefficient = onePoleCoefficient (900.0f);
    float lp = 0.0f, density = 0.0f;

    c.run ([&] (float w, float)
    {
        // About 19 times a second (0.0004 * 48000), density jumps to between 0.3 and 1. It then
        // decays with a time constant near 4000 samples, about 83 ms.
        if (c.random.nextFloat() < 0.0004f)
            density = 0.3f + 0.7f * c.random.nextFloat();

        density *= 0.99975f;
        // The impulse odds per sample run from 0.002 up to 0.032 at full density.
        const float p = c.random.nextFloat() < 0.002f + 0.03f * density ? c.bipolar() : 0.0f;
        lp += lpCoefficient * (w - lp);
        // The last term is hiss above 900 Hz that rises and falls with the density.
        return 0.8f * r1.tick (p) + r0.tick (p) + 0.6f * r2.tick (p) + 0.04f * density * (w - lp);
    });
}

void renderPineNeedles (LoopContext& c)
{
    TwoPoleResonator r0, r1, r2;
    r0.tune (6500.0f * c.detune, 0.015f);
    r1.tune (8200.0f, 0.012f);
    r2.tune (4300.0f, 0.008f);

    c.run ([&] (float, float)
    {
        // Sparse impulses, 0.8 % of samples or about 384 per second, ring three high resonators.
        const float p = c.random.nextFloat() < 0.008f ? c.bipolar() : 0.0f;
        return 0.7f * r1.tick (p) + r0.tick (p) + 0.4f * r2.tick (p);
    });
}

void renderGlassRain (LoopContext& c)
{
    struct Drop
    {
        float amp = 0.0f, phase = 0.0f, freq = 0.0f, ratio = 1.0f;
    };

    std::array<Drop, 6> drops {};
    const float lpCoefficient = onePoleCoefficient (600.0f);
    float lp = 0.0f;

    c.run ([&] (float w, float)
    {
        if (c.random.nextFloat() < 0.0012f)
        {
            // A new drop needs a free slot among the six; if every slot is still sounding, the
            // event is lost.
            const auto freeDrop = std::find_if (drops.begin(), drops.end(), [] (const Drop& d) { return d.amp < 0.01f; });

            if (freeDrop != drops.end())
            {
                freeDrop->amp = 0.3f + 0.7f * c.random.nextFloat();
                freeDrop->freq = 1200.0f + 2600.0f * c.random.nextFloat();
                freeDrop->phase = 0.0f;
                // Each drop's pitch rises and its level falls every sample: after 1000 samples the
                // frequency is about 1.82 times its start and the amplitude about 0.22.
                freeDrop->ratio = 1.0006f;
            }
        }

        float sum = 0.0f;

        for (auto& d : drops)
        {
            // Drops below 0.001 stop advancing, while a slot counts as taken only above 0.01.
            if (d.amp > 0.001f)
            {
                d.phase += twoPi * d.freq / 48000.0f;
                d.freq *= d.ratio;
                sum += d.amp * std::sin (d.phase);
                d.amp *= 0.9985f;
            }
        }

        lp += lpCoefficient * (w - lp);
        // A quiet bed of noise low-passed at 600 Hz sits under the drops.
        return 0.15f * lp + 0.5f * sum;
    });
}

/** Friction creak: impulses at about rate per second, denser and stronger at the crest of a slow swell. */
void renderCreak (LoopContext& c, float rate, float swellHz, const std::array<float, 4>& frequencies,
                  const std::array<float, 4>& decayTimes)
{
    std::array<TwoPoleResonator, 4> r;

    // Only the even-indexed resonators take the channel detune.
    for (size_t k = 0; k < r.size(); ++k)
        r[k].tune (frequencies[k] * (k % 2 == 0 ? c.detune : 1.0f), decayTimes[k]);

    float acc = 0.0f;

    c.run ([&] (float w, float t)
    {
        const float swell = 0.5f + 0.5f * std::sin (twoPi * swellHz * t + c.channel);
        // Adds rate per second, scaled from 0.7 to 1.3 by the swell and by ±15 % with the noise.
        // Clicks therefore average near rate per second, about 55 for sound 3.
        acc += (0.7f + 0.6f * swell) * rate * (1.0f + 0.15f * w) / 48000.0f;
        float p = 0.0f;

        if (acc >= 1.0f)
        {
            acc -= 1.0f;
            // Squaring the swell makes clicks near its trough almost silent.
            p = (0.5f + 0.5f * c.random.nextFloat()) * swell * swell;
        }

        return 0.7f * r[1].tick (p) + r[0].tick (p) + 0.45f * r[2].tick (p) + 0.25f * r[3].tick (p);
    });
}

void renderGravelCrunch (LoopContext& c)
{
    TwoPoleResonator r0, r1, r2, r3;
    r0.tune (600.0f * c.detune, 0.01f);
    r1.tune (1300.0f, 0.008f);
    r2.tune (2600.0f * c.detune, 0.006f);
    r3.tune (380.0f, 0.012f);
    float density = 0.0f;

    c.run ([&] (float, float t)
    {
        // Fires when the time, shifted by 30 ms on channel 1, falls within one sample of a
        // multiple of 0.55 s, giving a crunch about that often.
        if (std::fmod (0.03f * c.channel + t, 0.55f) < 1.0f / 48000.0f)
            density = 1.0f;

        // Density then decays with a time constant near 5000 samples, about 104 ms.
        density *= 0.9998f;
        const float p = c.random.nextFloat() < 0.002f + 0.04f * density ? c.bipolar() : 0.0f;
        return 0.8f * r1.tick (p) + r0.tick (p) + 0.5f * r2.tick (p) + 0.9f * r3.tick (p);
    });
}

void renderCanyonWind (LoopContext& c)
{
    TwoPoleResonator r0, r1;
    r0.tune (400.0f * c.detune, 0.08f);
    r1.tune (950.0f * c.detune, 0.06f);
    const float lpCoefficient = onePoleCoefficient (300.0f);
    float lp = 0.0f;

    c.run ([&] (float w, float t)
    {
        // Both resonators sweep every sample, before detune: one between 140 and 660 Hz at 0.3 Hz,
        // the other between 450 and 1450 Hz at 0.17 Hz.
        r0.retune ((400.0f + 260.0f * std::sin (twoPi * 0.3f * t)) * c.detune);
        r1.retune ((950.0f + 500.0f * std::sin (twoPi * 0.17f * t + 1.0f)) * c.detune);
        lp += lpCoefficient * (w - lp);
        // The level drifts between 0.1 and 1 at 0.11 Hz, offset by one radian on channel 1.
        return (0.55f + 0.45f * std::sin (twoPi * 0.11f * t + c.channel)) * (2.0f * r1.tick (w) + 3.0f * r0.tick (w) + 0.6f * lp);
    });
}

void renderOxideTape (LoopContext& c)
{
    TwoPoleResonator r0;
    r0.tune (1800.0f * c.detune, 0.01f);
    const float lpCoefficient = onePoleCoefficient (3000.0f);
    float lp = 0.0f, hum = 0.0f;

    c.run ([&] (float w, float t)
    {
        // A 60 Hz hum, with a third harmonic at 0.4 of its level, sits under the resonated hiss.
        hum += twoPi * 60.0f / 48000.0f;
        const float y = r0.tick (w);
        lp += lpCoefficient * (w - lp);
        // The resonator's level wobbles between 0.75 and 1.5 at 0.7 Hz, and the middle term is
        // hiss above 3 kHz.
        return (0.75f + 0.25f * std::sin (twoPi * 0.7f * t)) * 1.5f * y + 0.25f * (w - lp)
             + 0.04f * (std::sin (hum) + 0.4f * std::sin (3.0f * hum));
    });
}

void renderVinylDust (LoopContext& c)
{
    TwoPoleResonator r0;
    r0.tune (3000.0f * c.detune, 0.002f);
    const float crackleCoefficient = onePoleCoefficient (5000.0f);
    const float rumbleCoefficient = onePoleCoefficient (80.0f);
    float lp = 0.0f, lp2 = 0.0f;

    c.run ([&] (float w, float)
    {
        // Loud clicks are rare, about 24 per second, and ring the resonator; crackle is far denser
        // at 1 % of samples.
        const float click = c.random.nextFloat() < 0.0005f ? 4.0f * c.bipolar() : 0.0f;
        const float crackle = c.random.nextFloat() < 0.01f ? 0.6f * c.bipolar() : 0.0f;
        const float y = r0.tick (click);
        lp += crackleCoefficient * (crackle - lp);
        lp2 += rumbleCoefficient * (w - lp2);
        // Subtracting the 5 kHz low-pass keeps only the top of the crackle, and the 80 Hz low-pass
        // of the noise adds rumble.
        return (crackle - lp) + 3.0f * y + 0.4f * lp2;
    });
}

void renderWarpedCassette (LoopContext& c)
{
    TwoPoleResonator r0, r1;
    r0.tune (4000.0f * c.detune, 0.0015f);
    r1.tune (1500.0f, 0.002f);
    float dropout = 0.0f;

    c.run ([&] (float w, float t)
    {
        // The level swings between 0.4 and 1.0 as a 6.3 Hz flutter shaped by a 0.4 Hz envelope.
        const float wow = 0.7f + 0.3f * std::sin (twoPi * 6.3f * t) * std::sin (twoPi * 0.4f * t);

        // About 2.4 dropouts a second each cut the level by up to 80 %. The level recovers with a
        // time constant near 2500 samples, about 52 ms.
        if (c.random.nextFloat() < 0.00005f)
            dropout = 1.0f;

        dropout *= 0.9996f;
        return (1.0f - 0.8f * dropout) * (2.0f * r0.tick (w) + r1.tick (w)) * wow;
    });
}

void renderTubeBreath (LoopContext& c)
{
    TwoPoleResonator r0, r1, r2;
    r0.tune (650.0f * c.detune, 0.012f);
    r1.tune (1100.0f, 0.01f);
    r2.tune (2500.0f * c.detune, 0.008f);
    float hum = 0.0f;

    c.run ([&] (float w, float t)
    {
        hum += twoPi * 100.0f / 48000.0f;
        const float base = 0.5f + 0.5f * std::sin (twoPi * 0.3f * t + 0.5f * c.channel);
        // Squaring keeps the swell between 0 and 1 but makes it spend more time quiet; channel 1
        // runs half a radian ahead.
        const float swell = base * base;
        // A faint 100 Hz hum runs under the breath.
        return 2.0f * swell * (0.7f * r1.tick (w) + r0.tick (w) + 0.4f * r2.tick (w)) + 0.02f * std::sin (hum);
    });
}

void renderCrispAir (LoopContext& c)
{
    const float lpCoefficient = onePoleCoefficient (6000.0f);
    float lp = 0.0f;

    c.run ([&] (float w, float t)
    {
        lp += lpCoefficient * (w - lp);
        // Hiss above 6 kHz whose level drifts between 0.6 and 1 over a 2 s cycle.
        return (0.8f + 0.2f * std::sin (pi * t + c.channel)) * (w - lp);
    });
}

void renderMetalScrape (LoopContext& c)
{
    TwoPoleResonator r0, r1, r2, r3;
    r0.tune (1320.0f * c.detune, 0.25f);
    r1.tune (2870.0f, 0.2f);
    r2.tune (4410.0f * c.detune, 0.15f);
    r3.tune (6130.0f, 0.12f);
    float phase = 0.0f;

    c.run ([&] (float w, float t)
    {
        // arch is half a sine over each 0.9 s, shifted by 50 ms on channel 1, so each scrape
        // swells and then fades to zero.
        const float arch = std::sin (pi * std::fmod (0.05f * c.channel + t, 0.9f) / 0.9f);
        // The noise is pulsed at 35 Hz, rising to 60 Hz at the crest of each arch.
        phase += twoPi * (35.0f + 25.0f * arch) / 48000.0f;
        const float x = (0.5f + 0.5f * std::sin (phase)) * w * arch;
        return 0.8f * r1.tick (x) + r0.tick (x) + 0.6f * r2.tick (x) + 0.4f * r3.tick (x);
    });
}
} // namespace

void renderLoopSound (int sound, int channel, std::vector<float>& out, int count)
{
    // A negative count leaves out empty, and the zeros keep any sound without a recipe silent.
    out.assign ((size_t) std::max (count, 0), 0.0f);

    // The seed mixes sound and channel, so each pair gets its own repeatable sequence.
    juce::Random generator (131 * (juce::int64) sound + 7 * (juce::int64) channel + 1520);
    InlineRandom random (generator);
    LoopContext c { random, out.data(), (int) out.size(), channel == 0 ? 1.0f : 1.07f, (float) channel };

    switch (sound)
    {
        case 0:  renderCrushedLeaves (c); break;
        case 1:  renderPineNeedles (c); break;
        case 2:  renderGlassRain (c); break;
        // Sounds 3 and 14 share the creak recipe, each with its own rate, swell and tuning.
        case 3:  renderCreak (c, 55.0f, 0.35f, { 210.0f, 470.0f, 980.0f, 1650.0f }, { 0.06f, 0.05f, 0.03f, 0.02f }); break;
        case 4:  renderGravelCrunch (c); break;
        case 5:  renderCanyonWind (c); break;
        case 6:  renderOxideTape (c); break;
        case 7:  renderVinylDust (c); break;
        case 8:  renderWarpedCassette (c); break;
        case 9:  renderTubeBreath (c); break;
        case 10: renderCrispAir (c); break;
        case 11: renderMetalScrape (c); break;
        case 14: renderCreak (c, 22.0f, 0.22f, { 140.0f, 330.0f, 720.0f, 1100.0f }, { 0.05f, 0.04f, 0.03f, 0.02f }); break;
        // Indices with no case, such as 12 and 13, keep the zeros.
        default: break;
    }
}

} // namespace vl
