/*
 * Synthesises the mono one-second one-shots by sound number. renderOneShotSound seeds one
 * juce::Random from the sound and variation and picks a recipe in its switch. Every recipe takes
 * its random spreads from that generator, directly or through InlineRandom, in a fixed order, so
 * the same arguments give the same samples. Most recipes are lists of decaying sine partials
 * (addModes) plus low-passed noise bursts (addNoiseBurst). A few have their own resonator or
 * oscillator renderers, and sounds from 44 on use a recipe computed from a sound table entry.
 * Every sound ends in fadeAndNormalise.
 */
#include "OneShotRenderer.h"

#include "DecayingSine.h"
#include "InlineRandom.h"
#include "SoundTable.h"
#include "TwoPoleResonator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// Drawn spreads and the partial lists are single precision; oscillators, envelopes and noise
// filters run in double precision, and what they give is added into the single-precision output.

namespace vl
{
namespace
{
constexpr int oneShotLength = 48000;
constexpr double twoPi = 6.283185307179586;

/** Strike components quieter than this are left out: far below what the 16-bit and 24-bit
    formats can carry, even after the variation is scaled up to its peak of 0.6. */
constexpr double inaudible = 1.0e-9;

int firstSample (float start, const std::vector<float>& out) noexcept
{
    // Converts a start in seconds to a sample index at 48 kHz, e.g. 0.022 s gives 1056. It is
    // clamped to [0, out.size()], so a late start yields an empty range.
    return std::clamp ((int) (start * 48000.0f), 0, (int) out.size());
}

/** The number of leading terms of amplitude x decay^n (n = 0 .. limit - 1) that lie above floor. */
int countTermsAbove (double amplitude, double decay, double floor, int limit) noexcept
{
    // The negated comparisons also return 0 for a NaN amplitude.
    if (limit <= 0 || ! (amplitude > floor))
        return 0;

    // A decay of 1 or more, or NaN, never falls below the first term, so every term up to the
    // limit counts.
    if (! (decay < 1.0))
        return limit;

    // A decay of zero or less is treated as keeping only the first term.
    if (! (decay > 0.0))
        return 1;

    // Solves amplitude x decay^n = floor for n. For amplitude 1, decay 0.5 and floor 0.1:
    // log(0.1)/log(0.5) = 3.32, ceil 4, and terms 1, 0.5, 0.25, 0.125 are above 0.1.
    const double estimate = std::ceil (std::log (floor / amplitude) / std::log (decay));
    int count = estimate < (double) limit ? (int) estimate : limit;

    // These two loops correct rounding in the logarithm estimate. They step down while the last
    // counted term is at or below the floor and up while the next one is still above it, so the
    // count agrees with pow exactly.
    while (count > 1 && amplitude * std::pow (decay, count - 1) <= floor)
        --count;

    while (count < limit && amplitude * std::pow (decay, count) > floor)
        ++count;

    return count;
}

/** The buzz of a loose tine: every sample beyond 0.25 is pushed further out by a random amount. */
void addBuzz (std::vector<float>& out, juce::Random& random)
{
    // Only samples beyond 0.25 in magnitude take a draw, so how many draws are used depends on the
    // signal rendered so far.
    for (auto& x : out)
        if (std::abs (x) > 0.25f)
            x += 0.12f * random.nextFloat() * (x > 0.0f ? 1.0f : -1.0f);
}

/** Chain links hitting each other at random times within 0.18 s, each with a click. */
void renderChainRattle (std::vector<float>& out, juce::Random& random)
{
    const int links = 6 + random.nextInt (5);

    for (int link = 0; link < links; ++link)
    {
        // Raising the draw to 1.4 bunches the link start times toward the start of the 0.18 s
        // window.
        const float start = 0.18f * std::pow (random.nextFloat(), 1.4f);
        const float frequency = 2300.0f + 4700.0f * random.nextFloat();
        const float gain = 0.3f + 0.7f * random.nextFloat();
        const float decayTime = 0.1f + 0.05f * random.nextFloat();
        addModes (out, { { frequency, 1.0f, decayTime }, { 1.73f * frequency, 0.5f, 0.08f } }, start, gain, random);
        addNoiseBurst (out, start, 0.3f, 0.2f, 9000.0f, random);
    }
}

/** Jingles shaken within 0.06 s, then the knock of the frame. */
void renderTambourine (std::vector<float>& out, juce::Random& random)
{
    const int jingles = 8 + random.nextInt (6);

    for (int jingle = 0; jingle < jingles; ++jingle)
    {
        const float start = 0.06f * std::pow (random.nextFloat(), 1.6f);
        const float frequency = 5200.0f + 3800.0f * random.nextFloat();
        const float gain = 0.3f + 0.7f * random.nextFloat();
        const float decayTime = 0.09f + 0.05f * random.nextFloat();
        addModes (out, { { frequency, 1.0f, decayTime }, { 1.31f * frequency, 0.4f, 0.06f } }, start, gain, random);
    }

    // The 210 Hz frame knock starts at sample 0 but is added after all jingles, so its four draws
    // come last.
    addModes (out, { { 210.0f, 0.5f, 0.05f } }, 0.0f, 1.0f, random);
}

// Sparse random impulses go through resonators at 1800, 3200 and 5500 Hz, crackling less often as
// the crumple goes on. The resonators then ring out with no input for 2000 more samples, cut at
// the end of out.
void renderPaperCrumple (std::vector<float>& out, juce::Random& generator)
{
    TwoPoleResonator p0, p1, p2;
    p0.tune (1800.0f, 0.004f);
    p1.tune (3200.0f, 0.003f);
    p2.tune (5500.0f, 0.002f);

    InlineRandom random (generator);
    const int crumpleLength = (int) ((0.12f + 0.08f * random.nextFloat()) * 48000.0f);
    const int end = std::min (crumpleLength + 2000, (int) out.size());

    for (int i = 0; i < end; ++i)
    {
        if (i < crumpleLength)
        {
            // Crackle probability falls linearly from 5% at the start to 0 at crumpleLength.
            // Without a crackle, the amplitude draw on the next line is not taken.
            const bool crackle = random.nextFloat() < 0.05f * (1.0f - (float) i / (float) crumpleLength);
            const float x = crackle ? 6.0f * (2.0f * random.nextFloat() - 1.0f) : 0.0f;
            out[(size_t) i] = p0.tick (x) + 0.8f * p1.tick (x) + 0.5f * p2.tick (x);
        }
        else
        {
            // With zero input the resonators ring on only from their stored state.
            out[(size_t) i] = p0.tick (0.0f) + p1.tick (0.0f) + p2.tick (0.0f);
        }
    }
}

/** Two detuned square waves under a two-stage decay, high-passed at 180 Hz and given a band resonance. */
void renderCowbell (std::vector<float>& out, juce::Random& generator, float baseHz, double secondDecay)
{
    // One draw detunes f1 by up to ±1% from baseHz; f2 stays at a fixed ratio of 1.48 above it.
    const float f1 = baseHz * (1.0f + 0.02f * (generator.nextFloat() - 0.5f));
    const float f2 = 1.48f * f1;
    // One-pole coefficient for 180 Hz: lp follows the low part of x, and x - lp is the high-passed
    // output.
    const double highPass = 1.0 - std::exp (-twoPi * 180.0 / 48000.0);
    // Per-sample decay factors: the click falls by e over 12 ms and the body over secondDecay
    // seconds. Starting at 0.6 and 0.4, their sum starts at 1.
    const double clickFall = std::exp (-1.0 / (0.012 * 48000.0));
    const double bodyFall = std::exp (-1.0 / (secondDecay * 48000.0));
    double click = 0.6, body = 0.4, lp = 0.0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) i / 48000.0;
        const double cycles1 = t * f1, cycles2 = t * f2; // never negative, so truncation is the floor
        // Square waves: +1 in the first half of each cycle, -1 in the second.
        const double q1 = cycles1 - (double) (int64_t) cycles1 < 0.5 ? 1.0 : -1.0;
        const double q2 = cycles2 - (double) (int64_t) cycles2 < 0.5 ? 1.0 : -1.0;
        const double x = (click + body) * (q1 + q2);
        lp += highPass * (x - lp);
        out[i] = (float) (x - lp);
        click *= clickFall;
        body *= bodyFall;
    }

    TwoPoleResonator band;
    // In a second pass, a resonator at twice f2 is mixed at double weight over 0.6 of the first
    // pass.
    band.tune (2.0f * f2, 0.004f);

    for (auto& x : out)
        x = 2.0f * band.tick (x) + 0.6f * x;
}

// White noise under a linear attack and exponential decay goes through resonators at 6200 and 8600
// Hz. It runs for at most 12000 samples (0.25 s), and the rest of out stays silent.
void renderShaker (std::vector<float>& out, juce::Random& generator)
{
    TwoPoleResonator s0, s1;
    s0.tune (6200.0f, 0.002f);
    s1.tune (8600.0f, 0.0015f);

    InlineRandom random (generator);
    const double attack = 0.008f + 0.006f * random.nextFloat();
    const double decay = 0.06f + 0.02f * random.nextFloat();
    const int end = std::min (12000, (int) out.size());

    for (int i = 0; i < end; ++i)
    {
        const double t = i / 48000.0;
        // The envelope rises linearly to 1 at the attack time, then falls by e every decay
        // seconds. The attack is at least 0.008 s, so t / attack stays finite.
        const auto x = (float) (8.0 * (2.0 * random.nextFloat() - 1.0) * std::exp (-std::max (t - attack, 0.0) / decay)
                                * std::min (t / attack, 1.0));
        out[(size_t) i] = s0.tick (x) + 0.7f * s1.tick (x);
    }
}

/** The numbers of a later one-shot, taken from its sound's category, variant and root note. */
struct LaterRecipe
{
    double baseHz, decayTime, attackTime;
    int strikes;
    double strikeSpacing;
    // Frequencies of the five partials as multiples of baseHz; the first is always 1.
    std::array<double, 5> ratios;
    // One-pole low-pass coefficient of the noise, between 0 and 1.
    double noiseLp;
    bool highPassedNoise;
    // noiseFall is the per-sample factor of the noise envelope.
    double toneWeight, noiseWeight, noiseFall;
};

// Derives every field from the variant, category and root note by modulo patterns, with no
// randomness. A negative root note marks an unpitched sound.
LaterRecipe makeLaterRecipe (const SoundInfo& info) noexcept
{
    const int v = info.variant, category = info.category;
    const bool pitched = info.rootNote >= 0;

    LaterRecipe r;
    // A pitched sound uses the equal-tempered frequency of its root note: 69 gives 440 Hz and 81
    // gives 880 Hz. An unpitched sound uses 150 Hz plus 75 Hz per step of variant mod 11, so
    // variant 13 gives 300 Hz.
    r.baseHz = pitched ? 440.0 * std::pow (2.0, (info.rootNote - 69) / 12.0) : 150.0 + 75.0 * (v % 11);
    r.decayTime = 0.018 + 0.009 * (v % 7) + (category == SoundCategory::impact ? 0.03 : 0.0);
    r.attackTime = v % 5 == 0 ? 0.0008 : 0.0002;
    // Only variants with v mod 6 == 4 strike three times.
    r.strikes = v % 6 == 4 ? 3 : 1;
    r.strikeSpacing = 0.006 + 0.001 * (v % 9);
    r.ratios = { 1.0, 1.5 + 0.17 * ((category + v) % 7), 2.3 + 0.21 * (v % 9), 3.7 + 0.3 * (v % 6), 5.1 + 0.31 * (v % 8) };
    // The noise cutoff runs from 1200 to 8800 Hz in 760 Hz steps and is turned into a one-pole
    // coefficient.
    r.noiseLp = 1.0 - std::exp (-twoPi * (1200.0 + 760.0 * ((category + 3 * v) % 11)) / 48000.0);
    r.highPassedNoise = v % 3 == 0;
    r.toneWeight = pitched ? 0.8 : 0.12;
    r.noiseWeight = pitched ? 0.22 : 1.0;
    // Pitched sounds give the noise a short decay of 1.5 to 5.5 ms. Unpitched ones let the noise
    // decay as long as the partials.
    const double noiseDecay = pitched ? 0.0015 + 0.001 * (v % 5) : r.decayTime;
    r.noiseFall = std::exp (-1.0 / (noiseDecay * 48000.0));
    return r;
}

/** Adds the recipe's decaying partials into one strike; returns how many samples of them are audible. */
int addStrikePartials (const LaterRecipe& r, double strikeGain, std::vector<float>& strike) noexcept
{
    const int length = (int) strike.size();
    int audible = 0;

    for (int j = 0; j < 5; ++j)
    {
        const double frequency = r.baseHz * r.ratios[(size_t) j];

        // Skips partials above 20640 Hz (0.43 x 48 kHz), below the 24 kHz Nyquist limit.
        if (frequency > 0.43 * 48000.0)
            continue;

        const double omega = twoPi * frequency / 48000.0;
        // Higher partials die faster: partial j falls by e over decayTime / (1 + 0.37 j) seconds.
        const double fall = std::exp (-(1.0 + 0.37 * j) / (r.decayTime * 48000.0));
        const double weight = r.toneWeight / (1.0 + 1.6 * j);
        // The audible count uses the level after strikeGain, which addStrike applies later.
        const int count = countTermsAbove (weight * strikeGain, fall, inaudible, length);
        // The phase is advanced before its first use, so the partial starts one step in.
        addDecayingSine (strike.data(), count, weight, fall, omega, omega);
        audible = std::max (audible, count);
    }

    return audible;
}

/** Adds the recipe's filtered noise into one strike; returns how many samples of it are audible.
    The generator moves on by the strike's whole length, audible or not. */
int addStrikeNoise (const LaterRecipe& r, double strikeGain, std::vector<float>& strike, juce::Random& generator)
{
    const int length = (int) strike.size();
    // The bound is twice the envelope because w - lp can reach magnitude 2 on the high-passed
    // path.
    const int noiseCount = countTermsAbove (2.0 * r.noiseWeight * strikeGain, r.noiseFall, inaudible, length);

    InlineRandom random (generator);
    const double lpKeep = 1.0 - r.noiseLp;
    double lp = 0.0, envelope = r.noiseWeight;

    for (int i = 0; i < noiseCount; ++i)
    {
        const double w = 2.0 * random.nextFloat() - 1.0;
        // One-pole low-pass of the white noise. The high-passed form is the input minus this
        // low-pass.
        lp = lpKeep * lp + r.noiseLp * w;
        strike[(size_t) i] += (float) (envelope * (r.highPassedNoise ? w - lp : lp));
        envelope *= r.noiseFall;
    }

    // This keeps the draws of later strikes the same wherever this noise became inaudible.
    random.skip ((uint64_t) (length - noiseCount));
    return noiseCount;
}

/** Adds the audible part of a strike into the output at `target`, ramping in over the attack time. */
void addStrike (float* target, const std::vector<float>& strike, int audible, double attackTime, double strikeGain) noexcept
{
    const auto gain = (float) strikeGain;
    int i = 0;

    for (; i < audible; ++i)
    {
        // Linear ramp over attackTime: 0.0002 s is 9.6 samples, so samples 0 to 9 are ramped and
        // sample 10 breaks out.
        const double ramp = (i / 48000.0) / attackTime;

        if (ramp >= 1.0)
            break;

        target[i] += (float) (strike[(size_t) i] * ramp * strikeGain);
    }

    // Both loops stop at audible, so the silent tail of a strike is never added.
    for (; i < audible; ++i)
        target[i] += strike[(size_t) i] * gain;
}

/** The shared recipe of the later one-shots: up to three strikes of five decaying partials and
    filtered noise. */
void renderLaterOneShot (const SoundInfo& info, std::vector<float>& out, juce::Random& generator)
{
    const auto recipe = makeLaterRecipe (info);
    std::vector<float> strike;

    for (int s = 0; s < recipe.strikes; ++s)
    {
        // Strike s starts s x strikeSpacing seconds in. A spacing of 0.008 puts strikes at samples
        // 0, 384 and 768.
        const int start = (int) (s * 48000 * recipe.strikeSpacing);
        // Each strike is at most 36000 samples long and is cut at the end of out.
        const int length = std::min (36000, (int) out.size() - start);

        if (length <= 0)
            continue;

        // Strike levels fall to 1, 1/1.8 and 1/2.6.
        const double strikeGain = 1.0 / (1.0 + 0.8 * s);
        // Clears the buffer to zeros for this strike's length before partials and noise are added
        // into it.
        strike.assign ((size_t) length, 0.0f);
        const int partials = addStrikePartials (recipe, strikeGain, strike);
        const int noise = addStrikeNoise (recipe, strikeGain, strike, generator);
        // Only the longer of the two audible spans is mixed in.
        addStrike (out.data() + start, strike, std::max (partials, noise), recipe.attackTime, strikeGain);
    }
}

// Fades the last 2400 samples (50 ms) linearly, then scales the result so its largest magnitude is
// 0.6.
void fadeAndNormalise (std::vector<float>& out)
{
    constexpr int fadeLength = 2400;
    const int fadeStart = std::max (0, (int) out.size() - fadeLength);

    // The factor runs from 1 at the fade start down to 1/2400 at the last sample.
    for (int k = 0; fadeStart + k < (int) out.size(); ++k)
        out[(size_t) (fadeStart + k)] *= 1.0f - (float) k / (float) fadeLength;

    // Eight running maxima side by side, so the search vectorises.
    std::array<float, 8> peaks {};
    size_t i = 0;

    // Full blocks of eight go through the lanes. The next loop takes the up to seven samples left
    // over, and the lanes are merged after it.
    for (; i + peaks.size() <= out.size(); i += peaks.size())
        for (size_t k = 0; k < peaks.size(); ++k)
            peaks[k] = std::max (peaks[k], std::abs (out[i + k]));

    float peak = 0.0f;

    for (; i < out.size(); ++i)
        peak = std::max (peak, std::abs (out[i]));

    for (auto p : peaks)
        peak = std::max (peak, p);

    // The 1e-9 floor keeps an all-silent output from dividing by zero; such an output stays
    // silent.
    const double gain = 0.6 / std::max (peak, 1.0e-9f);

    for (auto& x : out)
        x = (float) (x * gain);
}
} // namespace

// Each partial takes four draws before its samples are written, so the spread of each partial
// depends on how many came before it.
void addModes (std::vector<float>& out, const std::vector<Partial>& partials, float start, float gain, juce::Random& random)
{
    const int first = firstSample (start, out);

    for (const auto& partial : partials)
    {
        const float frequency = partial.frequency * (1.0f + 0.03f * (random.nextFloat() - 0.5f));
        const float amplitude = partial.amplitude * gain * (0.85f + 0.3f * random.nextFloat());
        const float decaySpread = 0.85f + 0.3f * random.nextFloat();
        const double phase = 0.2 * random.nextFloat();
        // exp(-6.91) is about 0.001, so the amplitude falls 60 dB over decayTime spread by ±15%. A
        // decayTime of 0.1 s unspread spans 4800 samples.
        const double fall = std::exp (-6.91 / ((double) decaySpread * partial.decayTime * 48000.0));
        // A partial sounds while its amplitude stays above 0.00001.
        const int count = countTermsAbove (amplitude, fall, 0.00001, (int) out.size() - first);
        addDecayingSine (out.data() + first, count, amplitude, fall, phase, twoPi * frequency / 48000.0);
    }
}

void addNoiseBurst (std::vector<float>& out, float start, float lengthMs, float gain, float cutoffHz, juce::Random& generator)
{
    const int first = firstSample (start, out);
    const double lpCoefficient = 1.0 - std::exp (-twoPi * cutoffHz / 48000.0);

    InlineRandom random (generator);
    // The nominal length is spread ±20% around lengthMs and is at least 8 samples. 1 ms with a
    // draw of 0.5 gives 48 samples, so the burst runs for 144.
    const int nominalLength = std::max (8, (int) ((0.8f + 0.4f * random.nextFloat()) * lengthMs * 0.001f * 48000.0f));
    const int count = std::min (3 * nominalLength, (int) out.size() - first);
    // The envelope falls by e every nominalLength / 3 samples and reaches exp(-3), about 5%, after
    // three nominal lengths.
    const double fall = std::exp (-3.0 / nominalLength);
    double lp = 0.0, envelope = gain;

    for (int i = 0; i < count; ++i)
    {
        // One-pole low-pass at cutoffHz of uniform noise in [-1, 1].
        lp += lpCoefficient * (2.0 * random.nextFloat() - 1.0 - lp);
        out[(size_t) (first + i)] += (float) (envelope * lp);
        envelope *= fall;
    }
}

void renderOneShotSound (int sound, int variation, std::vector<float>& out)
{
    out.assign (oneShotLength, 0.0f);
    // For variations 0..3, each sound and variation pair gets a different seed, since 31 x 3 is
    // below 977.
    juce::Random random (31 * (juce::int64) variation + 977 * (juce::int64) sound + 2577);

    auto modes = [&] (const std::vector<Partial>& partials)
    { addModes (out, partials, 0.0f, 1.0f, random); };
    auto noise = [&] (float start, float lengthMs, float gain, float cutoffHz)
    {
        addNoiseBurst (out, start, lengthMs, gain, cutoffHz, random);
    };

    // Sound numbers below 44 without a case fall through to the snap click in default.
    switch (sound)
    {
        case 12:
            modes ({ { 95, 0.9f, 0.14f }, { 212, 0.6f, 0.09f }, { 480, 0.35f, 0.05f }, { 1250, 0.15f, 0.02f } });
            noise (0, 5, 0.5f, 1200);
            noise (0, 0.5f, 0.15f, 6000);
            break;
        case 13:
            modes ({ { 2350, 1, 1.1f }, { 3720, 0.7f, 0.85f }, { 5180, 0.5f, 0.6f }, { 6890, 0.35f, 0.45f }, { 8410, 0.2f, 0.35f } });
            noise (0, 0.4f, 0.4f, 9000);
            break;
        case 15:
            modes ({ { 620, 1, 0.9f }, { 1712, 0.35f, 0.4f }, { 3340, 0.15f, 0.25f } });
            noise (0, 1, 0.3f, 4000);
            addBuzz (out, random);
            break;
        case 16:
            modes ({ { 190, 1, 0.09f }, { 420, 0.6f, 0.07f }, { 730, 0.45f, 0.05f }, { 1180, 0.3f, 0.04f }, { 1900, 0.15f, 0.03f } });
            noise (0, 2, 0.6f, 3500);
            break;
        case 17:
        {
            // The fork is struck twice: once at full gain, then at 0.4 gain after a random bounce
            // of 22 to 37 ms.
            const std::vector<Partial> fork { { 1830, 0.6f, 0.6f }, { 3270, 1, 0.8f }, { 4950, 0.7f, 0.6f }, { 7120, 0.45f, 0.45f }, { 9600, 0.25f, 0.3f } };
            addModes (out, fork, 0.0f, 1.0f, random);
            noise (0, 0.3f, 0.5f, 10000);
            const float bounce = 0.022f + 0.015f * random.nextFloat();
            addModes (out, fork, bounce, 0.4f, random);
            noise (bounce, 0.3f, 0.2f, 10000);
            break;
        }
        case 18:
            modes ({ { 1450, 1, 0.7f }, { 3980, 0.5f, 0.5f }, { 7620, 0.3f, 0.35f } });
            noise (0, 0.5f, 0.35f, 8000);
            break;
        case 19:
            modes ({ { 980, 1, 0.25f }, { 2210, 0.6f, 0.18f }, { 3460, 0.4f, 0.14f }, { 5030, 0.3f, 0.1f } });
            noise (0, 1, 0.4f, 6000);
            break;
        case 20: renderChainRattle (out, random); break;
        case 21: renderPaperCrumple (out, random); break;
        case 22:
            modes ({ { 520, 1, 0.13f }, { 1340, 0.55f, 0.08f }, { 2650, 0.3f, 0.05f }, { 4100, 0.15f, 0.03f } });
            noise (0, 1, 0.5f, 5000);
            break;
        case 32: renderCowbell (out, random, 540.0f, 0.12); break;
        case 33: renderCowbell (out, random, 420.0f, 0.16); break;
        case 34:
            modes ({ { 587, 1, 0.35f }, { 845, 0.8f, 0.28f }, { 1418, 0.4f, 0.18f }, { 2120, 0.25f, 0.12f } });
            noise (0, 1, 0.5f, 7000);
            break;
        case 35:
            modes ({ { 1040, 1, 0.3f }, { 2690, 0.35f, 0.15f }, { 4170, 0.15f, 0.08f } });
            noise (0, 0.5f, 0.3f, 7000);
            break;
        case 36:
            modes ({ { 780, 1, 0.32f }, { 2010, 0.35f, 0.15f }, { 3120, 0.15f, 0.08f } });
            noise (0, 0.5f, 0.3f, 6000);
            break;
        case 37:
            modes ({ { 2500, 1, 0.06f }, { 6200, 0.2f, 0.02f } });
            noise (0, 0.4f, 0.4f, 8000);
            break;
        case 38:
            modes ({ { 880, 1, 0.07f }, { 1790, 0.4f, 0.04f }, { 3150, 0.2f, 0.02f } });
            noise (0, 1, 0.5f, 5000);
            break;
        case 39:
            modes ({ { 1250, 0.6f, 1.2f }, { 3740, 1, 1 }, { 6230, 0.6f, 0.8f }, { 8720, 0.4f, 0.6f } });
            noise (0, 0.2f, 0.3f, 10000);
            break;
        case 40: renderTambourine (out, random); break;
        case 41:
            modes ({ { 380, 1, 0.25f }, { 690, 0.4f, 0.15f }, { 1150, 0.25f, 0.08f } });
            noise (0, 2, 0.8f, 9000);
            break;
        case 42:
            modes ({ { 420, 1, 0.12f }, { 750, 0.4f, 0.06f } });
            noise (0, 1.5f, 0.6f, 6000);
            break;
        case 43: renderShaker (out, random); break;
        default:
            if (sound >= 44)
            {
                // The index goes through clampSoundIndex before the table lookup.
                renderLaterOneShot (soundTable[(size_t) clampSoundIndex (sound)], out, random);
            }
            else // 23 "Snap Click", and what any other index below 44 plays
            {
                modes ({ { 2500, 0.6f, 0.012f }, { 3900, 0.4f, 0.008f } });
                noise (0, 3, 1, 7000);
            }
            break;
    }

    // Every branch ends here, so all sounds get the same fade and the same 0.6 peak.
    fadeAndNormalise (out);
}

} // namespace vl
