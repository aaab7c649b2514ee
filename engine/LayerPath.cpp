/*
 * Renders one block of the layer path in place. It first tracks the pitch, then builds every
 * per-block setting (hit detector, mix ramps, layer voices, output chain) from one `EngineParams`.
 * Each sample then passes through `detectHit`, all three layer voices summed into `LayerSums`, and
 * the output chain, which writes the result back. The block's largest compressor and limiter
 * reductions are kept afterwards for display.
 */
#include "ActiveLayers.h"
#include "HitDetector.h"
#include "LayerPathMath.h"
#include "LayerVoice.h"
#include "OutputChain.h"
#include "OutputStages.h"
#include "RampTargets.h"
#include "SoundEngine.h"

#include <array>
#include <cmath>

namespace
{
/** Aims the mix ramps at the new settings; straight after a reset they start at their targets. */
void updateRamps (SoundEngine& e, const EngineParams& params, const std::array<bool, 3>& active) noexcept
{
    // Entries 0 to 2 are the global ramps and entries 3 to 5 the layer levels; all six go to
    // `aimRamps` together.
    std::array<RampTarget, 6> targets { {
        { &e.shadowRamp, params.shadow * 0.018f },
        { &e.mixRamp, params.mix * 0.01f },
        { &e.outputRamp, LayerPathMath::decibelsToGain (params.output) },
    } };

    // An inactive layer's level is aimed at 0, so it fades along its ramp.
    for (size_t i = 0; i < active.size(); ++i)
        targets[3 + i] = { &e.levelRamps[i], active[i] ? params.layers[i].level * 0.01f : 0.0f };

    aimRamps (targets, e.shadowRamp);
}

/** A new note, or a move of more than half a semitone, lets synth frequencies jump. */
bool midiPitchJumped (float midiHz, float lastMidiHz) noexcept
{
    // A MIDI frequency of 0 or below means no held note, so there is nothing to jump from.
    if (midiHz <= 0.0f)
        return false;

    // Example: from 440 Hz to 466.16 Hz is 12 x log2 (1.0595), about 1 semitone, above 0.5, so it
    // counts as a jump.
    return lastMidiHz <= 0.0f || std::abs (12.0f * std::log2 (midiHz / lastMidiHz)) > 0.5f;
}
} // namespace

void SoundEngine::processLayerPath (float* left, float* right, int n, const EngineParams& params) noexcept
{
    if (params.pitchMode <= PitchMode::classic)
        trackPitchClassic (left, right, n, true);
    else
        trackPitchYin (left, right, n, params);

    // A held MIDI note overrides the tracked pitch.
    const auto pitchHz = midiHz > 0.0f ? midiHz : trackedHz;
    const auto midiJump = midiPitchJumped (midiHz, lastMidiHz);
    lastMidiHz = midiHz;

    // The note-on flag is consumed here, so only sample 0 of this block sees it.
    const auto noteOn = newNote;
    newNote = false;

    const auto detector = makeHitDetectorSettings (sampleRate, params);
    const auto active = findActiveLayers (params);
    updateRamps (*this, params, active);

    const auto shared = makeLayerPathCoefficients (sampleRate, midiJump, pitchHz);
    std::array<LayerVoiceSettings, 3> layers;

    for (size_t i = 0; i < layers.size(); ++i)
        layers[i] = makeLayerVoiceSettings (params.layers[i], active[i], params.trigger, pitchHz, sampleRate);

    const auto chain = makeOutputChainSettings (sampleRate, params);

    OutputChainRun chainRun;
    HitVelocity velocity;
    // Both pointers equal means one buffer; the right channel is then read from the left sample.
    const auto mono = left == right;

    for (int j = 0; j < n; ++j)
    {
        const auto dryL = left[j];
        const auto dryR = mono ? dryL : right[j];
        const auto hit = detectHit (*this, detector, velocity, dryL, dryR, noteOn && j == 0);
        const LayerInput input { hit.event, hit.velocity, gateOpen, hit.heldRms, j == 0 };

        LayerSums sums;

        for (size_t i = 0; i < layers.size(); ++i)
            renderLayerVoice (*this, voices[i], layers[i], shared, input, levelRamps[i].getNextValue(), sums);

        writeOutputSample (left, right, j, mono, processOutputSample (*this, chain, sums, dryL, dryR, chainRun));
    }

    // Read only after the loop, so these hold the largest reductions over the whole block.
    compReductionMaxDb = chainRun.maxima.compressorDb;
    limiterReductionMaxDb = chainRun.maxima.limiterDb();
}
