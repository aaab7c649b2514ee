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
void runEnvelope (EngineVoice& v, const SharedLayerSettings& s, bool gateOpen) noexcept
{
    switch (v.envState)
    {
        case 1:
            v.envLevel += s.attackStep;

            if (v.envLevel >= 1.0f)
            {
                v.envLevel = 1.0f;
                v.envState = 2;
            }
            break;

        case 2:
            v.envLevel = (v.envLevel - s.sustainLevel) * s.decayCoef + s.sustainLevel;

            if (v.envLevel - s.sustainLevel < 0.002f)
                v.envState = s.stateAfterDecay;
            break;

        case 3:
            v.envLevel = s.sustainLevel;
            break;

        case 4:
            v.envLevel *= s.releaseCoef;

            if (v.envLevel < 1.0e-4f)
            {
                v.envLevel = 0.0f;
                v.envState = 0;
            }
            break;

        default:
            break;
    }

    if (s.envelopeWrap && ! gateOpen && v.envState >= 1 && v.envState <= 3)
        v.envState = 4;
}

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
    if (s.synth)
    {
        if (started)
            v.ageSamples = 0;

        const auto left = e.renderSynthSample (v, s.synthType, s.synthHz, right, started);
        countSample (v.ageSamples);
        return left;
    }

    if (s.oneShot)
    {
        if (started)
            pickVariation (v, e.random);

        return playBankOneShot (v.playheads, *e.textureBank, s.sound, e.bankRateRatio, right);
    }

    return playLoop (*e.textureBank, s.sound, in.loop, right);
}
} // namespace

SharedLayerSettings makeSharedLayerSettings (const LayerParams& layer, bool active, int32_t trigger,
                                             float trackedHz, double sampleRate) noexcept
{
    const auto fs = (float) sampleRate;
    const auto sound = clampSoundIndex (layer.tex);
    const auto& info = soundTable[(size_t) sound];

    SharedLayerSettings s {};
    s.sound = sound;
    s.active = active;
    s.synth = info.synth;
    s.oneShot = info.oneShot;
    s.synthType = info.synth ? synthVoiceType (sound) : 0;
    s.synthHz = std::pow (2.0f, (float) std::clamp (layer.oct, -2, 2)) * trackedHz;
    s.adsr = layer.adsr;
    s.envelopeWrap = trigger == 0;
    s.attackStep = 1.0f / std::max (layer.attack * 0.001f * fs, 1.0f);
    s.decayCoef = std::exp (-4.6f / std::max (layer.decay * 0.001f * fs, 1.0f));
    s.releaseCoef = std::exp (-4.6f / std::max (layer.release * 0.001f * fs, 1.0f));
    s.sustainLevel = std::clamp (layer.sustain / 100.0f, 0.0f, 1.0f);
    s.stateAfterDecay = trigger == 0 ? 3 : 4;
    return s;
}

void renderSharedLayer (SoundEngine& e, EngineVoice& v, const SharedLayerSettings& s,
                        const SharedLayerInput& in, float level, LayerSums& sums) noexcept
{
    const auto started = in.event && s.active;

    if (started)
        v.envState = 1;

    runEnvelope (v, s, in.gateOpen);

    if (level <= 0.0f && ! s.active)
        return;

    auto b = 0.0f;
    const auto a = renderSource (e, v, s, in, started, b);

    auto gain = in.drive;

    if (s.adsr)
    {
        gain = v.envLevel * in.velocity;
        sums.adsrPeak = std::max (sums.adsrPeak, v.envLevel);
    }

    sums.left += gain * a * level;
    sums.right += gain * b * level;
}
