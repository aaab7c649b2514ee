#include "SoundEngine.h"

#include "OutputChain.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Gives the vector exactly `length` zeros, whatever it held before. */
void resizeToZeros (std::vector<float>& line, int length)
{
    line.assign ((size_t) length, 0.0f);
}

void fillWithZeros (std::vector<float>& line) noexcept
{
    std::fill (line.begin(), line.end(), 0.0f);
}
} // namespace

//==============================================================================
void EngineVoice::reset() noexcept
{
    static_cast<EngineVoiceState&> (*this) = {};
    fillWithZeros (stringRing);

    for (auto& line : combLines)
        fillWithZeros (line);

    for (auto& line : distanceLines)
        fillWithZeros (line);
}

//==============================================================================
SoundEngine::SoundEngine()
    : textureBank (vl::getSharedTextureBank())
{
}

void SoundEngine::prepare (double newSampleRate, int /*blockSize*/)
{
    const auto fs = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    sampleRate = fs;
    bankRateRatio = 48000.0 / fs;

    for (auto& line : sharedCombLines)
        resizeToZeros (line, combLineLength);

    for (auto& line : sharedDistanceLines)
        resizeToZeros (line, distanceLineLength);

    pitchDecimation = std::max (1, (int) std::round (fs / 12000.0));

    resizeToZeros (classicRing, classicRingLength);
    resizeToZeros (yinRing, yinRingLength);
    resizeToZeros (yinDifference, yinDifferenceLength);
    yinCross.assign ((size_t) yinDifferenceLength, 0.0);

    for (auto& voice : voices)
    {
        resizeToZeros (voice.stringRing, stringRingLength);

        for (auto& line : voice.combLines)
            resizeToZeros (line, combLineLength);

        for (auto& line : voice.distanceLines)
            resizeToZeros (line, distanceLineLength);
    }

    const auto lookAheadLength = std::max (1, (int) std::ceil (0.005 * fs));

    for (auto& line : lookAheadLines)
        resizeToZeros (line, lookAheadLength);

    const auto rampSteps = (int) std::floor (0.03 * fs);

    for (auto* ramp : { &shadowRamp, &mixRamp, &outputRamp, &widthRamp, &distanceRamp, &pitchLockRamp })
        ramp->reset (rampSteps);

    for (auto& ramp : levelRamps)
        ramp.reset (rampSteps);

    reset();
}

void SoundEngine::reset() noexcept
{
    static_cast<EngineRunningState&> (*this) = {};

    for (auto& voice : voices)
        voice.reset();

    for (auto* line : { &sharedCombLines[0], &sharedCombLines[1], &sharedDistanceLines[0], &sharedDistanceLines[1],
                        &classicRing, &lookAheadLines[0], &lookAheadLines[1] })
        fillWithZeros (*line);

    // A negative shadow value marks the first stretch after a reset: the paths then jump every
    // ramp to its target instead of fading in from silence.
    shadowRamp.setCurrentAndTargetValue (-1.0f);

    lastMidiHz = midiHz; // a note held across a re-prepare is not a new pitch
}

void SoundEngine::process (float* left, float* right, int n, const EngineParams& params) noexcept
{
    // Both paths run their output through the look-ahead delay, so the output keeps the latency
    // the host compensates whichever path plays.
    startLimiterIfSwitchedOn (*this, params.limitOn);

    if (params.layerMode)
        processLayerPath (left, right, n, params);
    else
        processSharedPath (left, right, n, params);
}
