#pragma once

#include <cstdint>

class SoundEngine;
struct EngineParams;

/** What the shared path's hit detector derives from the settings once per stretch. */
struct SharedDetectorSettings
{
    float threshold;            // linear gate level; 0 lets any signal open the gate
    int32_t mode;               // "trigger": 0 Envelope Wrap, 1 Transient Burst, 2 Tail Duck
    float envelopeAttack;       // main envelope, 1.5 ms
    float envelopeRelease;      // main envelope, longer as "tightness" falls
    float riseScale;            // turns the main envelope's rise per sample into a drive
    float attack0_5ms, release15ms, attack30ms, release200ms;
    int32_t minSpacing;         // triggers lie more than this many samples apart
    int32_t tailGuard;          // no tail before this many samples after a trigger
    int32_t captureLength;      // the hit level keeps rising for this long after a trigger
};

/** The detector's verdict on one input sample. */
struct SharedHit
{
    bool event;         // the layers start on this sample
    float velocity;     // loudness of the current hit, shaped for layers with an envelope
    float rise;         // how fast the main envelope climbs; lifts the shadow
    float drive;        // level of layers without an envelope, following the input
};

SharedDetectorSettings makeSharedDetectorSettings (double sampleRate, const EngineParams& params) noexcept;

/** Runs the detector over one input sample pair and updates its state in the engine. */
SharedHit detectSharedHit (SoundEngine& engine, const SharedDetectorSettings& settings,
                           float left, float right) noexcept;
