/*
 * Renders one layer of a voice one sample at a time and adds it into shared stereo sums.
 * makeLayerVoiceSettings turns a layer's parameters into targets, and makeLayerPathCoefficients
 * computes coefficients shared by the layers. renderLayerVoice then runs per sample: it detects a
 * changed sound or imported sample, starts the voice on an event, advances the envelope, follows
 * the input level, glides the frequency and renders the source. After that it applies gain, pitch
 * lock, tone, equaliser, distance, width and a restart crossfade, in that order. Running state
 * lives in EngineVoice, and the pitch-lock, tone, equaliser, distance and width values glide
 * towards their targets with the 25 ms coefficient.
 */
#include "LayerVoice.h"

#include "CharacterVoicing.h"
#include "LayerPathMath.h"
#include "OneShotPlayback.h"
#include "SoundEngine.h"
#include "SoundTable.h"

#include <algorithm>
#include <cmath>

using namespace LayerPathMath;

namespace
{
constexpr int pluckedStringSound = 31;
// Sample count of every bank loop: playLoop reads up to index loopLength - 1 and wraps its
// interpolation partner to index 0 there.
constexpr int32_t loopLength = 144000;
// These masks wrap delay positions with a bitwise and, which works only while each line length is
// a power of two.
constexpr int32_t combMask = SoundEngine::combLineLength - 1;
constexpr int32_t stringMask = SoundEngine::stringRingLength - 1;
constexpr int32_t distanceMask = SoundEngine::distanceLineLength - 1;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Equal-tempered pitch with MIDI note 69 at 440 Hz: note 81 gives 440 * 2^(12/12) = 880 Hz, and
// note 57 gives 220 Hz.
float noteToHz (int32_t note) noexcept
{
    return 440.0f * std::pow (2.0f, (float) (note - 69) / 12.0f);
}

//==============================================================================
void restartVoice (EngineVoice& v, const LayerVoiceSettings& s) noexcept
{
    // Storing the new identity keeps renderLayerVoice from restarting again on the next sample;
    // clearing the playheads silences every hit the old source had running.
    v.lastSound = s.sound;
    v.lastUserSample = s.userSample;
    v.lastUserSampleGeneration = s.userSampleGeneration;

    for (auto& playhead : v.playheads)
        playhead = {};

    v.ageSamples = 0;
    // The crossfade starts from the last output, so a switch fades from where the old sound left
    // off instead of jumping.
    v.fadeFromL = v.lastOutL;
    v.fadeFromR = v.lastOutR;
    v.fadeIn = 0.0f;
}

void startVoice (SoundEngine& e, EngineVoice& v, const LayerVoiceSettings& s) noexcept
{
    v.envState = EnvelopeStage::attack;

    // Only synth sounds get a fresh crossfade on every start; other sources fade only when
    // restartVoice runs.
    if (s.kind.synth)
    {
        v.fadeFromL = v.lastOutL;
        v.fadeFromR = v.lastOutR;
        v.fadeIn = 0.0f;
    }

    v.ageSamples = 0;
    // snapTransient decays by snap8ms each sample in renderLayerVoice, so the snap boost is
    // largest right at the start.
    v.snapTransient = 1.0f;

    // Only sources that play discrete hits pick a variation; loops and synths keep running as they
    // are.
    if (s.userSample != nullptr || s.kind.oneShot)
        pickVariation (v, e.random);
}

void followInput (EngineVoice& v, const LayerVoiceSettings& s, const LayerPathCoefficients& c, const LayerInput& in) noexcept
{
    // With the gate closed the target is zero, so the follower falls away.
    const auto target = in.gateOpen ? in.heldRms : 0.0f;

    // Rising uses the 3 ms coefficient. Falling uses the layer's own release while the gate is
    // open and 60 ms once it closes. Each step closes (1 - coefficient) of the gap.
    if (target > v.envFollower)
        v.envFollower += (target - v.envFollower) * (1.0f - c.attack3ms);
    else
        v.envFollower += (target - v.envFollower) * (1.0f - (in.gateOpen ? s.followRelease : c.release60ms));
}

//==============================================================================
float playUserSample (EngineVoice& v, const UserSample& sample, double rate, float& right) noexcept
{
    // Sums every playhead with linear interpolation, and a negative position marks an idle
    // playhead. For example, position 10.25 reads 0.75 * x[10] + 0.25 * x[11].
    const auto& channel0 = sample.channels[0];
    const auto& channel1 = sample.channels[1];
    const auto length = (int64_t) channel0.size();
    auto left = 0.0f;
    right = 0.0f;

    for (auto& playhead : v.playheads)
    {
        if (playhead.position < 0.0)
            continue;

        const auto k = (int64_t) playhead.position;

        // A playhead whose interpolation partner would lie past the last frame is retired to -1
        // instead of reading out of range.
        if (k + 1 >= length)
        {
            playhead.position = -1.0;
            continue;
        }

        const auto t = (float) (playhead.position - (double) k);
        const auto i = (size_t) k;
        left += channel0[i] + (channel0[i + 1] - channel0[i]) * t;
        right += channel1[i] + (channel1[i + 1] - channel1[i]) * t;
        // rate is frames of the sample per output sample: a 44100 Hz sample at 48000 Hz with ratio
        // 1 advances 0.91875 per call.
        playhead.position += rate;
    }

    return left;
}

/** A string excited by one period of a sine plus noise, one string length long, decaying
    through a two-point average with a loss of 0.3 % per pass. */
float playPluckedString (SoundEngine& e, EngineVoice& v, bool started, float& right) noexcept
{
    // The half sample accounts for the delay the two-point average adds. At 48 kHz and 220 Hz, the
    // delay is 48000 / 220 - 0.5 ≈ 217.7 samples.
    const auto delay = std::clamp ((float) e.sampleRate / v.playbackHz - 0.5f, 8.0f, 8190.0f);
    auto* ring = v.stringRing.data();

    if (started)
    {
        std::fill (v.stringRing.begin(), v.stringRing.end(), 0.0f);
        v.stringPos = 0;
        v.stringPrevious = 0.0f;
        // The excitation lasts ceil(delay) samples, 218 in that example, which covers one full
        // period of its sine.
        v.burstLength = v.burstCountdown = (int32_t) std::ceil (delay);
    }

    const auto read = readDelayLine (ring, stringMask, (float) v.stringPos - delay);
    auto excitation = 0.0f;

    if (v.burstCountdown > 0)
    {
        const auto noise = e.random.nextFloat();
        const auto phase = (double) (v.burstLength - v.burstCountdown) / (double) v.burstLength;
        excitation = (float) (std::sin (juce::MathConstants<double>::twoPi * phase) * 0.55) + (2.0f * noise - 1.0f) * 0.25f;
        --v.burstCountdown;
    }

    // Averaging each read with the previous one damps high partials faster than low ones, so the
    // tone darkens as it rings.
    ring[v.stringPos] = (read + v.stringPrevious) * 0.4985f + excitation;
    v.stringPrevious = read;
    v.stringPos = (v.stringPos + 1) & stringMask;

    // The string is mono, and the same scaled value goes to both channels.
    right = read * 0.32f;
    return right;
}

// Reads a bank loop with linear interpolation; at k = loopLength - 1 the partner is index 0, so
// the loop joins without a gap.
float playLoop (SoundEngine& e, EngineVoice& v, int sound, double step, float& right) noexcept
{
    const auto& channels = e.textureBank->loops[(size_t) sound];
    const auto k = (int32_t) v.loopPosition;
    const auto t = (float) (v.loopPosition - k);
    const auto k1 = k + 1 < loopLength ? k + 1 : 0;
    const auto* left = channels[0].data();
    const auto* rightChannel = channels[1].data();

    right = rightChannel[k] + (rightChannel[k1] - rightChannel[k]) * t;
    const auto l = left[k] + (left[k1] - left[k]) * t;
    // fmod is exact and leaves a position inside the loop as it is; most steps need no call.
    const auto next = step + v.loopPosition;
    v.loopPosition = next < (double) loopLength ? next : std::fmod (next, (double) loopLength);
    return l;
}

float renderSource (SoundEngine& e, EngineVoice& v, const LayerVoiceSettings& s, bool started, float& right) noexcept
{
    // Checks run in priority order: an imported sample overrides every bank sound, the plucked
    // string index overrides its kind, then synths, one-shots and finally loops.
    if (s.userSample != nullptr)
        return playUserSample (v, *s.userSample, s.userSample->sampleRate / e.sampleRate * (double) s.ratio, right);

    if (s.sound == pluckedStringSound)
        return playPluckedString (e, v, started, right);

    if (s.kind.synth)
        return e.renderSynthSample (v, s.kind.synthType, v.playbackHz, right, started);

    // Bank material moves at the layer's ratio times the engine's bank-to-output rate ratio.
    const auto step = (double) s.ratio * e.bankRateRatio;

    if (s.kind.oneShot)
        return playBankOneShot (v.playheads, *e.textureBank, s.sound, step, right);

    return playLoop (e, v, s.sound, step, right);
}

//==============================================================================
/** A comb tuned to the period of the reference pitch, with saturation in its loop. */
void lockPitch (EngineVoice& v, const LayerVoiceSettings& s, const LayerPathCoefficients& c, float& a, float& b) noexcept
{
    // Both the comb's level and its delay glide, so a new reference pitch sweeps the comb instead
    // of jumping.
    const auto smoothing = 1.0f - c.smooth25ms;
    v.pitchLockAmount += (s.pitchLockTarget - v.pitchLockAmount) * smoothing;
    v.combDelay += (c.combDelayTarget - v.combDelay) * smoothing;

    const auto position = (float) v.combWrite - v.combDelay;
    const auto ra = readDelayLine (v.combLines[0].data(), combMask, position);
    const auto rb = readDelayLine (v.combLines[1].data(), combMask, position);
    const auto amount = v.pitchLockAmount;

    auto fedBackA = ra * amount * 0.8f + a, fedBackB = rb * amount * 0.8f + b;
    LayerPathMath::tanhPair (fedBackA, fedBackB);
    v.combLines[0][(size_t) v.combWrite] = fedBackA;
    v.combLines[1][(size_t) v.combWrite] = fedBackB;
    v.combWrite = (v.combWrite + 1) & combMask;

    // At amount 0 the signal passes unchanged. At amount 1 it becomes 0.95 times the comb output
    // plus half the dry signal.
    a = ra * amount * 0.95f + (1.0f - 0.5f * amount) * a;
    b = rb * amount * 0.95f + (1.0f - 0.5f * amount) * b;
}

// A one-pole low-pass whose coefficient glides to toneTarget, with toneBlend mixing back the
// removed part: blend 0 leaves only the low-pass and blend 1 returns the input.
void shapeTone (EngineVoice& v, const LayerVoiceSettings& s, const LayerPathCoefficients& c, float& a, float& b) noexcept
{
    v.toneCoefficient += (s.toneTarget - v.toneCoefficient) * (1.0f - c.smooth25ms);
    v.toneStateL += (a - v.toneStateL) * v.toneCoefficient;
    v.toneStateR += (b - v.toneStateR) * v.toneCoefficient;
    a = v.toneStateL + (a - v.toneStateL) * s.toneBlend;
    b = v.toneStateR + (b - v.toneStateR) * s.toneBlend;
}

/** Three bands split at 220 Hz and 3500 Hz by one-pole low-passes; they sum back exactly at 0 dB. */
float equaliseChannel (const EngineVoice& v, const LayerPathCoefficients& c, float x, float& band220, float& band3500) noexcept
{
    band220 += (x - band220) * c.lowSplit;
    band3500 += (x - band3500) * c.highSplit;
    // With all gains at 1 the terms telescope: band220 + (band3500 - band220) + (x - band3500) =
    // x.
    return band220 * v.lowGain + (band3500 - band220) * v.midGain + (x - band3500) * v.highGain;
}

void equalise (EngineVoice& v, const LayerVoiceSettings& s, const LayerPathCoefficients& c, float& a, float& b) noexcept
{
    const auto smoothing = 1.0f - c.smooth25ms;
    v.lowGain += (s.lowTarget - v.lowGain) * smoothing;
    v.midGain += (s.midTarget - v.midGain) * smoothing;
    v.highGain += (s.highTarget - v.highGain) * smoothing;
    a = equaliseChannel (v, c, a, v.band220L, v.band3500L);
    b = equaliseChannel (v, c, b, v.band220R, v.band3500R);
}

/** Each side hears the other side's dry signal through a short delay. */
void placeAtDistance (EngineVoice& v, const LayerVoiceSettings& s, const LayerPathCoefficients& c, float& a, float& b) noexcept
{
    // Left takes the right input delayed by (580 d + 15) samples, and right takes the left delayed
    // by (920 d + 53). Both delays are scaled by distanceScale and capped at 16382, giving 595 and
    // 973 samples at d = 1 and 48 kHz.
    v.distanceAmount += (s.distanceTarget - v.distanceAmount) * (1.0f - c.smooth25ms);
    const auto d = v.distanceAmount;
    const auto delayRight = std::min ((d * 580.0f + 15.0f) * c.distanceScale, 16382.0f);
    const auto delayLeft = std::min ((d * 920.0f + 53.0f) * c.distanceScale, 16382.0f);
    const auto write = (float) v.distanceWrite;

    // Both reads happen before this sample is written, so even the shortest delay never returns
    // the current input.
    const auto readRight = readDelayLine (v.distanceLines[1].data(), distanceMask, write - delayRight);
    const auto readLeft = readDelayLine (v.distanceLines[0].data(), distanceMask, write - delayLeft);

    v.distanceLines[0][(size_t) v.distanceWrite] = a;
    v.distanceLines[1][(size_t) v.distanceWrite] = b;
    v.distanceWrite = (v.distanceWrite + 1) & distanceMask;

    // As d goes from 0 to 1, the direct level falls to 0.6 and the crossed signal rises to 0.8 of
    // its delayed input.
    const auto direct = 1.0f - 0.4f * d;
    const auto newA = readRight * d * 0.8f + direct * a;
    const auto newB = readLeft * d * 0.8f + direct * b;
    a = newA;
    b = newB;
}
} // namespace

//==============================================================================
LayerVoiceSettings makeLayerVoiceSettings (const LayerParams& layer, bool active, int32_t trigger,
                                           float pitchHz, double sampleRate) noexcept
{
    // Resolves the sample choice, pitch, tone, equaliser and distance once per stretch, so the
    // per-sample path only glides towards these values.
    const auto fs = (float) sampleRate;
    const auto sound = clampSoundIndex (layer.tex);
    const auto& info = soundTable[(size_t) sound];

    LayerVoiceSettings s {};
    s.sound = sound;
    s.userSample = layer.user ? layer.userSample : nullptr;
    // Without an imported sample the generation is 0, so it cannot cause a restart on its own.
    s.userSampleGeneration = s.userSample != nullptr ? layer.userSampleGeneration : 0;
    s.active = active;
    s.kind = kindOfSound (sound);
    s.adsr = layer.adsr;
    s.track = layer.track;

    s.envelope = makeLayerEnvelope (layer, trigger, layer.sustain * 0.01f, 1.0e-5f, fs);
    // Retention factor with a time constant from 0.395 s at tightness 0 down to 0.015 s at
    // tightness 100.
    s.followRelease = std::exp (-1.0f / (((1.0f - layer.tightness * 0.01f) * 0.38f + 0.015f) * fs));

    auto semitones = layer.fine * 0.01f + layer.transpose + 12.0f * (float) layer.oct;
    const auto root = s.userSample != nullptr ? layer.root : info.rootNote;
    // A negative root uses 261.62558 Hz, the value of noteToHz (60), and skips tracking.
    const auto rootHz = root < 0 ? 261.62558f : noteToHz (root);

    // Tracking adds the interval from the root to the detected pitch: 523.25 Hz over root 60 adds
    // 12 semitones and doubles ratio.
    if (layer.track && ! info.synth && root >= 0)
        semitones += 12.0f * std::log2 (pitchHz / rootHz);

    // The clamp keeps ratio between 1/64 and 64.
    s.ratio = std::pow (2.0f, std::clamp (semitones, -72.0f, 72.0f) / 12.0f);
    // At 48 kHz, targetHz stays between 20 Hz and 4800 Hz.
    s.targetHz = std::clamp (s.ratio * (layer.track ? pitchHz : rootHz), 20.0f, 0.1f * fs);

    s.snap = layer.snap;
    // Pitch lock is off for bank synth sounds unless an imported sample plays in their place.
    s.pitchLockTarget = info.synth && s.userSample == nullptr ? 0.0f : layer.pitchLock * 0.01f;

    const auto cutoff = std::clamp (CharacterVoicing::cutoffScale (layer.character) * layer.tone, 40.0f, 0.42f * fs);
    // One-pole coefficient for a cutoff kept between 40 Hz and 0.42 of the sample rate.
    s.toneTarget = 1.0f - std::exp (-twoPi * cutoff / fs);
    s.toneBlend = CharacterVoicing::toneBlend (layer.character);

    s.lowTarget = decibelsToGain (layer.low);
    s.midTarget = decibelsToGain (layer.mid);
    s.highTarget = decibelsToGain (layer.high);

    s.distanceTarget = std::clamp (layer.distance * 0.01f + CharacterVoicing::extraDistance (layer.character), 0.0f, 1.0f);
    s.widthTarget = layer.width * 0.01f;
    return s;
}

LayerPathCoefficients makeLayerPathCoefficients (double sampleRate, bool midiJump, float pitchHz) noexcept
{
    const auto fs = (float) sampleRate;

    LayerPathCoefficients c {};
    c.sampleRate = fs;
    c.midiJump = midiJump;
    c.attack3ms = onePole (0.003f, fs);
    c.glide6ms = onePole (0.006f, fs);
    c.snap8ms = onePole (0.008f, fs);
    c.smooth25ms = onePole (0.025f, fs);
    c.release60ms = onePole (0.06f, fs);
    // The comb delay is one period of the pitch in samples: 100 Hz at 48 kHz gives 480, and
    // pitches below 40 Hz count as 40.
    c.combDelayTarget = std::clamp (fs / std::max (pitchHz, 40.0f), 18.0f, 8190.0f);
    c.lowSplit = 1.0f - std::exp (-twoPi * 220.0f / fs);
    c.highSplit = 1.0f - std::exp (-twoPi * 3500.0f / fs);
    // Keeps the distance delays the same length in time: at 96 kHz they double.
    c.distanceScale = fs / 48000.0f;
    // The restart crossfade lasts 5 ms, which is 240 samples at 48 kHz.
    c.fadeStep = 1.0f / (0.005f * fs);
    return c;
}

void renderLayerVoice (SoundEngine& e, EngineVoice& v, const LayerVoiceSettings& s,
                       const LayerPathCoefficients& c, const LayerInput& in, float level,
                       LayerSums& sums) noexcept
{
    auto restarted = false;

    // A freed one-shot's address can come back with the next import: only the generation tells them apart.
    if (s.sound != v.lastSound || s.userSample != v.lastUserSample || s.userSampleGeneration != v.lastUserSampleGeneration)
    {
        restartVoice (v, s);
        restarted = true;
    }

    // A voice starts on a detector event, or on a restart while the gate is already open so a
    // sound change mid-note keeps playing; inactive layers never start.
    const auto started = s.active && (in.event || (restarted && in.gateOpen));

    if (started)
        startVoice (e, v, s);

    // The envelope advances on every sample, even when the rest is skipped, so it is in the right
    // stage when the layer becomes audible again.
    advanceLayerEnvelope (v.envState, v.envLevel, s.envelope, in.gateOpen);

    // A silent, inactive layer stops here, and its delay lines, filters and last output keep their
    // old values.
    if (level <= 0.0f && ! s.active)
        return;

    followInput (v, s, c, in);

    // The frequency glides at the 6 ms rate, except that a tracked layer jumps straight to the
    // target on the first sample when midiJump is set.
    if (! (c.midiJump && in.firstSample && s.track))
        v.playbackHz += (s.targetHz - v.playbackHz) * (1.0f - c.glide6ms);
    else
        v.playbackHz = s.targetHz;

    auto b = 0.0f;
    auto a = renderSource (e, v, s, started, b);

    countSample (v.ageSamples);

    float gain;

    // Gain comes from the envelope when adsr is on, from the hit velocity for discrete hits, and
    // otherwise from the input follower, so loops and synths swell with the input.
    if (s.adsr)
    {
        gain = in.velocity * v.envLevel;
        sums.adsrPeak = std::max (sums.adsrPeak, v.envLevel);
    }
    else if (s.userSample != nullptr || s.kind.oneShot)
    {
        gain = in.velocity;
    }
    else
    {
        gain = powerThreeQuarters (std::max (v.envFollower, 0.0f));
    }

    // With snap 100, the first sample after a start is 1.8 times louder, and the boost falls back
    // towards 1 at the 8 ms rate.
    const auto snappedGain = (v.snapTransient * s.snap * 0.008f + 1.0f) * gain;
    v.snapTransient *= c.snap8ms;
    a *= snappedGain;
    b *= snappedGain;

    lockPitch (v, s, c, a, b);
    shapeTone (v, s, c, a, b);
    equalise (v, s, c, a, b);
    placeAtDistance (v, s, c, a, b);

    // Width scales only the side signal, so 0 gives mono. For example, a = 1 and b = 0 at width 1
    // give L = 1 and R = 0.
    v.widthAmount += (s.widthTarget - v.widthAmount) * (1.0f - c.smooth25ms);
    const auto mid = (a + b) * 0.5f;
    const auto side = (a - b) * 0.5f * v.widthAmount;

    // The crossfade stays at 1 until restartVoice or a synth start sets it back to 0.
    v.fadeIn = std::min (1.0f, v.fadeIn + c.fadeStep);
    const auto outL = (mid + side) * v.fadeIn + (1.0f - v.fadeIn) * v.fadeFromL;
    const auto outR = (mid - side) * v.fadeIn + (1.0f - v.fadeIn) * v.fadeFromR;
    v.lastOutL = outL;
    v.lastOutR = outR;

    // level scales only the sums, while lastOut keeps the unscaled output for the next crossfade.
    sums.left += outL * level;
    sums.right += outR * level;
}
