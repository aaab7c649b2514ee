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
    playheads.fill (Playhead {});
    nextPlayhead = 0;
    lastVariation = 0;
    envState = EnvelopeStage::idle;
    envLevel = 0.0f;
    phaseA = phaseB = phaseC = modPhase = 0.0;
    synthHz = 220.0f;
    stringPrevious = 0.0f;
    fillWithZeros (stringRing);
    stringPos = 0;
    stringLength = 100;
    burstCountdown = burstLength = 0;

    for (auto& line : combLines)
        fillWithZeros (line);

    for (auto& line : distanceLines)
        fillWithZeros (line);

    combWrite = distanceWrite = 0;
    lastSound = -1;
    ageSamples = 0;
    lastUserSample = nullptr;
    lastUserSampleGeneration = 0;
    envFollower = 0.0f;
    playbackHz = 220.0f;
    toneCoefficient = 0.2f;
    toneStateL = toneStateR = 0.0f;
    band220L = band220R = band3500L = band3500R = 0.0f;
    lowGain = midGain = highGain = 1.0f;
    distanceAmount = 0.0f;
    widthAmount = 1.0f;
    pitchLockAmount = 0.0f;
    lastOutL = lastOutR = 0.0f;
    fadeFromL = fadeFromR = 0.0f;
    fadeIn = 1.0f;
    combDelay = 220.0f;
    snapTransient = 0.0f;
    loopPosition = 0.0;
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
    sharedLoopPosition = 0.0;

    inputPower = 0.0f;
    outputPower = 0.0f;
    gainMatchGain = 1.0f;
    levelEnvelope = 0.0f;
    previousLevel = 0.0f;
    trackedHz = 220.0f;
    fastEnvelope = 0.0f;
    slowEnvelope = 0.0f;
    hitLevel = 0.0f;
    tailPeak = 0.0f;
    toneFilterState.fill (0.0f);
    compReductionDb = 0.0f;
    compReductionMaxDb = 0.0f;
    samplesSinceTrigger = 1048576;
    gateOpen = false;
    tailArmed = false;
    dipSeen = false;
    pitchJumped = false;
    peakSinceTrigger = 0.0f;
    dipMinimum = 0.0f;
    classicCandidateHz = 220.0f;
    classicPendingHz = 220.0f;

    for (auto& voice : voices)
        voice.reset();

    sharedCombWrite = 0;
    sharedDistanceWrite = 0;

    for (auto& line : sharedCombLines)
        fillWithZeros (line);

    for (auto& line : sharedDistanceLines)
        fillWithZeros (line);

    // A negative shadow value marks the first stretch after a reset: the paths then jump every
    // ramp to its target instead of fading in from silence.
    shadowRamp.setCurrentAndTargetValue (-1.0f);

    // The YIN ring, its position and counters and its difference buffer run on across a reset;
    // only the tracker's conclusions start again.
    fillWithZeros (classicRing);
    noteHistoryCount = 0;
    trackerNote = -1;
    pendingNote = -1;
    pendingCount = 0;
    tuningOffset = 0.0f;
    smoothedNote = 57.0f;
    trackerConfidence = 0.0f;
    glideSlope = 0.0f;
    yinCrossHops = 2;
    classicWrite = 0;
    classicDecimCount = 0;
    classicHopCount = 0;
    classicAccum = 0.0f;

    meanSquare = 0.0f;
    limiterGain = 1.0f;
    limiterReductionMaxDb = 0.0f;
    saturationMix = 0.0f;
    saturationDrive = 1.0f;
    rearmed = true;
    limiterWasOn = false;

    for (auto& line : lookAheadLines)
        fillWithZeros (line);

    lookAheadWrite = 0;
    peakWindowMax = peakWindowHeld = 0.0f;
    peakWindowCountdown = 0;
    rmsWindowMax = rmsWindowHeld = 0.0f;
    rmsWindowCountdown = 0;
    onsetEnvelope = 0.0f;
    classicLastRawHz = 220.0f;
    classicDrift = 0.0f;
    rearmEnvelope = 0.0f;
    ghostReference = 0.0f;
    lastMidiHz = midiHz; // a note held across a re-prepare is not a new pitch
    pendingCountdown = 0;
    referenceCountdown = 0;
    triggerPending = false;
    newNote = false;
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
