#pragma once

#include "EnvelopeStage.h"

#include <array>
#include <cstdint>

struct UserSample;

/** The values of a layer voice that a reset returns to these initial values. */
struct EngineVoiceState
{
    /** One overlapping playback of a one-shot; position -1 means idle. */
    struct Playhead
    {
        double position = -1.0;
        int32_t variation = 0;
    };

    std::array<Playhead, 3> playheads {};
    int32_t nextPlayhead = 0;
    int32_t lastVariation = 0;
    int32_t envState = EnvelopeStage::idle;
    float envLevel = 0.0f;
    double phaseA = 0.0, phaseB = 0.0, phaseC = 0.0, modPhase = 0.0;
    float synthHz = 220.0f;
    float stringPrevious = 0.0f;
    int32_t stringPos = 0;
    int32_t stringLength = 100;
    int32_t burstCountdown = 0, burstLength = 0;
    int32_t combWrite = 0, distanceWrite = 0;
    int32_t lastSound = -1;
    int32_t ageSamples = 0;
    const UserSample* lastUserSample = nullptr;
    uint32_t lastUserSampleGeneration = 0;
    float envFollower = 0.0f;
    float playbackHz = 220.0f;
    float toneCoefficient = 0.2f;
    float toneStateL = 0.0f, toneStateR = 0.0f;
    float band220L = 0.0f, band220R = 0.0f, band3500L = 0.0f, band3500R = 0.0f;
    float lowGain = 1.0f, midGain = 1.0f, highGain = 1.0f;
    float distanceAmount = 0.0f;
    float widthAmount = 1.0f;
    float pitchLockAmount = 0.0f;
    float lastOutL = 0.0f, lastOutR = 0.0f;
    float fadeFromL = 0.0f, fadeFromR = 0.0f;
    float fadeIn = 1.0f;
    float combDelay = 220.0f;
    float snapTransient = 0.0f;
    double loopPosition = 0.0;
};

/** The values of the engine that a reset returns to these initial values: the detectors, the
    pitch trackers' conclusions and the output chain. The rates, the generator, the ramps, the
    YIN analysis and the buffers live in SoundEngine and are not reset this way.
*/
struct EngineRunningState
{
    double sharedLoopPosition = 0.0;

    // Detector and level state
    float inputPower = 0.0f;
    float outputPower = 0.0f;
    float gainMatchGain = 1.0f;
    float levelEnvelope = 0.0f;
    float previousLevel = 0.0f;
    float trackedHz = 220.0f;
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;
    float hitLevel = 0.0f;
    float tailPeak = 0.0f;
    std::array<float, 4> toneFilterState {};
    float compReductionDb = 0.0f;
    float compReductionMaxDb = 0.0f;
    int32_t samplesSinceTrigger = 1048576;
    bool gateOpen = false;
    bool tailArmed = false;
    bool dipSeen = false;
    bool pitchJumped = false;
    float peakSinceTrigger = 0.0f;
    float dipMinimum = 0.0f;
    float classicCandidateHz = 220.0f, classicPendingHz = 220.0f;

    // Shared path delay-line positions
    int32_t sharedCombWrite = 0;
    int32_t sharedDistanceWrite = 0;

    // Pitch tracker conclusions
    int32_t noteHistoryCount = 0;
    int32_t trackerNote = -1;
    int32_t pendingNote = -1;
    int32_t pendingCount = 0;
    float tuningOffset = 0.0f;
    float smoothedNote = 57.0f;
    float trackerConfidence = 0.0f;
    float glideSlope = 0.0f;
    /** Hops since yinCross matched the ring (2 or more: stale). */
    int32_t yinCrossHops = 2;
    int32_t classicWrite = 0;
    int32_t classicDecimCount = 0, classicHopCount = 0;
    float classicAccum = 0.0f;

    // Output chain and layer-path detector state
    float meanSquare = 0.0f;
    float limiterGain = 1.0f;
    float limiterReductionMaxDb = 0.0f;
    float saturationMix = 0.0f;
    float saturationDrive = 1.0f;
    bool rearmed = true;
    bool limiterWasOn = false;
    int32_t lookAheadWrite = 0;
    float peakWindowMax = 0.0f, peakWindowHeld = 0.0f;
    int32_t peakWindowCountdown = 0;
    float rmsWindowMax = 0.0f, rmsWindowHeld = 0.0f;
    int32_t rmsWindowCountdown = 0;
    float onsetEnvelope = 0.0f;
    float classicLastRawHz = 220.0f, classicDrift = 0.0f;
    float rearmEnvelope = 0.0f;
    float ghostReference = 0.0f;
    int32_t pendingCountdown = 0;
    int32_t referenceCountdown = 0;
    bool triggerPending = false;
    bool newNote = false;
};
