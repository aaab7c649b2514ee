#pragma once

#include "EngineParams.h"
#include "EnvelopeStage.h"
#include "LinearRamp.h"
#include "TextureBank.h"
#include "UserSample.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** The state of one layer's voice. */
struct EngineVoice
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
    std::vector<float> stringRing;
    int32_t stringPos = 0;
    int32_t stringLength = 100;
    int32_t burstCountdown = 0, burstLength = 0;
    std::array<std::vector<float>, 2> combLines;
    std::array<std::vector<float>, 2> distanceLines;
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

    /** Returns every field to its initial value; the vectors keep their lengths and are zeroed. */
    void reset() noexcept;
};

/** The real-time renderer of the shadow: hit detection, the three layer voices, the pitch
    trackers, the shared path and the output chain.

    A plain object: the processor owns it, prepares it for a sample rate and calls process()
    for every stretch of audio between MIDI events. Its state is public so that the processor
    can hand values in and out between stretches, and so tests can observe it.
*/
class SoundEngine
{
public:
    SoundEngine();

    /** Sizes every buffer for the rate (0 or less counts as 48000) and resets. */
    void prepare (double newSampleRate, int blockSize);

    /** Returns all running state to its initial values. */
    void reset() noexcept;

    /** Renders n samples in place; for a mono bus left and right are the same array. */
    void process (float* left, float* right, int n, const EngineParams& params) noexcept;

    //==============================================================================
    // Signal paths and the steps they share.
    void processLayerPath (float* left, float* right, int n, const EngineParams& params) noexcept;
    void processSharedPath (float* left, float* right, int n, const EngineParams& params) noexcept;
    void trackPitchClassic (const float* left, const float* right, int n, bool fast) noexcept;
    void trackPitchYin (const float* left, const float* right, int n, const EngineParams& params) noexcept;
    float renderSynthSample (EngineVoice& voice, int type, float hz, float& right, bool retrigger) noexcept;

    /** Buffer lengths set by prepare; the delay lines are powers of two so positions wrap with a mask. */
    static constexpr int combLineLength = 8192;
    static constexpr int distanceLineLength = 16384;
    static constexpr int stringRingLength = 8192;
    static constexpr int classicRingLength = 512;
    static constexpr int yinRingLength = 1024;
    static constexpr int yinDifferenceLength = 520;

    //==============================================================================
    // Shared resources and rates
    std::shared_ptr<const vl::TextureBank> textureBank;
    juce::Random random { 1520 };
    double sampleRate = 48000.0;
    double sharedLoopPosition = 0.0;
    double bankRateRatio = 1.0;

    // The synth voice's 6 ms glide coefficient, taken again whenever sampleRate differs from the
    // rate it was taken at
    double synthGlideRate = 0.0;
    float synthGlide = 0.0f;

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

    // Voices, index = layer - 1
    std::array<EngineVoice, 3> voices;

    // Shared path buffers
    int32_t sharedCombWrite = 0;
    int32_t sharedDistanceWrite = 0;
    std::array<std::vector<float>, 2> sharedCombLines;
    std::array<std::vector<float>, 2> sharedDistanceLines;

    // Parameter ramps
    LinearRamp shadowRamp, mixRamp, outputRamp, widthRamp, distanceRamp, pitchLockRamp;
    std::array<LinearRamp, 3> levelRamps;

    // Pitch tracker state
    std::vector<float> classicRing;
    std::vector<float> yinRing;
    int32_t yinWrite = 0, yinDecimCount = 0, yinHopCount = 0;
    float yinAccum = 0.0f;
    std::array<float, 5> noteHistory {};
    int32_t noteHistoryCount = 0;
    int32_t trackerNote = -1;
    int32_t pendingNote = -1;
    int32_t pendingCount = 0;
    float tuningOffset = 0.0f;
    float smoothedNote = 57.0f;
    float trackerConfidence = 0.0f;
    float glideSlope = 0.0f;
    std::vector<float> yinDifference;
    /** Per lag, the YIN window's sum of products with its shifted copy, carried between analyses. */
    std::vector<double> yinCross;
    /** The window and largest lag yinCross was summed over. */
    int32_t yinCrossWindow = 0, yinCrossLagMax = 0;
    /** Hops since yinCross matched the ring (2 or more: stale), and carries since it was summed afresh. */
    int32_t yinCrossHops = 2, yinCrossCarried = 0;
    int32_t classicWrite = 0;
    int32_t pitchDecimation = 4;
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
    std::array<std::vector<float>, 2> lookAheadLines;
    int32_t lookAheadWrite = 0;
    float peakWindowMax = 0.0f, peakWindowHeld = 0.0f;
    int32_t peakWindowCountdown = 0;
    float rmsWindowMax = 0.0f, rmsWindowHeld = 0.0f;
    int32_t rmsWindowCountdown = 0;
    float onsetEnvelope = 0.0f;
    float classicLastRawHz = 220.0f, classicDrift = 0.0f;
    float rearmEnvelope = 0.0f;
    float ghostReference = 0.0f;
    float midiHz = 0.0f;
    float lastMidiHz = 0.0f;
    int32_t pendingCountdown = 0;
    int32_t referenceCountdown = 0;
    bool triggerPending = false;
    bool newNote = false;
};
