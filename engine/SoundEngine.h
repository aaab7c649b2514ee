#pragma once

#include "EngineParams.h"
#include "LinearRamp.h"
#include "RunningState.h"
#include "TextureBank.h"
#include "UserSample.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** The state of one layer's voice: its running values and the buffers prepare sizes. */
struct EngineVoice : EngineVoiceState
{
    std::vector<float> stringRing;
    std::array<std::vector<float>, 2> combLines;
    std::array<std::vector<float>, 2> distanceLines;

    /** Returns every value to its initial one; the vectors keep their lengths and are zeroed. */
    void reset() noexcept;
};

/** The real-time renderer of the shadow: hit detection, the three layer voices, the pitch
    trackers, the shared path and the output chain.

    A plain object: the processor owns it, prepares it for a sample rate and calls process()
    for every stretch of audio between MIDI events. Its state is public so that the processor
    can hand values in and out between stretches, and so tests can observe it.
*/
class SoundEngine : public EngineRunningState
{
public:
    SoundEngine();

    /** Sizes every buffer for the rate (0 or less counts as 48000) and resets. */
    void prepare (double newSampleRate, int blockSize);

    /** Returns the running state and the voices to their initial values and clears the delay
        lines; the rates, the generator, the YIN analysis and the ramps other than the shadow's
        run on. */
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
    double bankRateRatio = 1.0;

    // The synth voice's 6 ms glide coefficient, taken again whenever sampleRate differs from the
    // rate it was taken at
    double synthGlideRate = 0.0;
    float synthGlide = 0.0f;

    // Voices, index = layer - 1
    std::array<EngineVoice, 3> voices;

    // Shared path buffers
    std::array<std::vector<float>, 2> sharedCombLines;
    std::array<std::vector<float>, 2> sharedDistanceLines;

    // Parameter ramps
    LinearRamp shadowRamp, mixRamp, outputRamp, widthRamp, distanceRamp, pitchLockRamp;
    std::array<LinearRamp, 3> levelRamps;

    // Pitch tracker state; the YIN analysis runs on across a reset
    std::vector<float> classicRing;
    std::vector<float> yinRing;
    int32_t yinWrite = 0, yinDecimCount = 0, yinHopCount = 0;
    float yinAccum = 0.0f;
    std::array<float, 5> noteHistory {};
    std::vector<float> yinDifference;
    /** Per lag, the YIN window's sum of products with its shifted copy, carried between analyses. */
    std::vector<double> yinCross;
    /** The window and largest lag yinCross was summed over. */
    int32_t yinCrossWindow = 0, yinCrossLagMax = 0;
    /** Carries since yinCross was summed afresh. */
    int32_t yinCrossCarried = 0;
    int32_t pitchDecimation = 4;

    // Output chain
    std::array<std::vector<float>, 2> lookAheadLines;

    // MIDI pitch
    float midiHz = 0.0f;
    float lastMidiHz = 0.0f;
};
