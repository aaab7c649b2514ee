#pragma once

#include "HitTracking.h"

/** What the shared path's hit detector derives from the settings once per stretch. */
struct SharedDetectorSettings
{
    HitTrackingSettings tracking;
    float envelopeAttack;       // main envelope, 1.5 ms
    float envelopeRelease;      // main envelope, longer as "tightness" falls
    float riseScale;            // turns the main envelope's rise per sample into a drive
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
