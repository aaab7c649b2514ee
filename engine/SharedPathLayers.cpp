/*
 * Renders the shared path's layers one sample at a time. makeSharedLayerSettings fixes each
 * layer's values for a stretch. renderSharedLayer runs for each layer on each sample: it starts
 * the envelope on a hit, advances it, renders a synth, one-shot or loop source, and adds the
 * result to the sums. Every loop reads at one shared position, so the layers stay aligned.
 */
#include "SharedPathLayers.h"

#include "LayerPathMath.h"
#include "LayerVoice.h"
#include "OneShotPlayback.h"
#include "SoundEngine.h"
#include "SoundTable.h"

#include <algorithm>
#include <cmath>

using namespace LayerPathMath;

namespace
{
// Interpolates linearly between two frames: a fraction of 0.25 between 1.0 and 2.0 gives 1.25. The
// right channel is returned through the reference.
float playLoop (const vl::TextureBank& bank, int sound, const LoopReadPoint& p, float& right) noexcept
{
    const auto& channels = bank.loops[(size_t) sound];
    const auto* left = channels[0].data();
    const auto* rightChannel = channels[1].data();

    right = rightChannel[p.index] + (rightChannel[p.next] - rightChannel[p.index]) * p.fraction;
    return left[p.index] + (left[p.next] - left[p.index]) * p.fraction;
}

float renderSource (SoundEngine& e, EngineVoice& v, const SharedLayerSettings& s, const SharedLayerInput& in,
                    bool started, float& right) noexcept
{
    if (s.kind.synth)
    {
        // The age restarts on each new hit and then counts up.
        if (started)
            v.ageSamples = 0;

        const auto left = e.renderSynthSample (v, s.kind.synthType, s.synthHz, right, started);
        countSample (v.ageSamples);
        return left;
    }

    if (s.kind.oneShot)
    {
        // Each new hit picks a variation before playback.
        if (started)
            pickVariation (v, e.random);

        return playBankOneShot (v.playheads, *e.textureBank, s.sound, e.bankRateRatio, right);
    }

    // Loops never restart on a hit; they read at the shared position.
    return playLoop (*e.textureBank, s.sound, in.loop, right);
}
} // namespace

SharedLayerSettings makeSharedLayerSettings (const LayerParams& layer, bool active, int32_t trigger,
                                             float trackedHz, double sampleRate) noexcept
{
    const auto fs = (float) sampleRate;

    SharedLayerSettings s {};
    s.sound = clampSoundIndex (layer.tex);
    s.active = active;
    s.kind = kindOfSound (s.sound);
    // The octave is clamped to ±2, so oct −1 at a tracked 220 Hz gives 110 Hz.
    s.synthHz = std::pow (2.0f, (float) std::clamp (layer.oct, -2, 2)) * trackedHz;
    s.adsr = layer.adsr;
    s.envelope = makeLayerEnvelope (layer, trigger, std::clamp (layer.sustain / 100.0f, 0.0f, 1.0f), 1.0e-4f, fs);
    return s;
}

void renderSharedLayer (SoundEngine& e, EngineVoice& v, const SharedLayerSettings& s,
                        const SharedLayerInput& in, float level, LayerSums& sums) noexcept
{
    // Only an active layer can start.
    const auto started = in.event && s.active;

    if (started)
        v.envState = EnvelopeStage::attack;

    // The envelope advances before the early return, so a layer that is not rendered still moves
    // through its release.
    advanceLayerEnvelope (v.envState, v.envLevel, s.envelope, in.gateOpen);

    // An inactive layer keeps sounding while its level ramp is still above zero.
    if (level <= 0.0f && ! s.active)
        return;

    auto b = 0.0f;
    const auto a = renderSource (e, v, s, in, started, b);

    auto gain = in.drive;

    // With an envelope, the gain is envelope times velocity, and adsrPeak keeps the largest
    // envelope level for the shadow's normaliser.
    if (s.adsr)
    {
        gain = v.envLevel * in.velocity;
        sums.adsrPeak = std::max (sums.adsrPeak, v.envLevel);
    }

    sums.left += gain * a * level;
    sums.right += gain * b * level;
}
