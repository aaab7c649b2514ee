#pragma once

#include <array>
#include <cstdint>

struct UserSample;

/** One layer's settings as the engine sees them for one audio block. */
struct LayerParams
{
    bool on = false;
    bool solo = false;
    int32_t tex = 0;
    float level = 70.0f;
    bool adsr = false;
    float attack = 2.0f;
    float decay = 180.0f;
    float sustain = 40.0f;
    float release = 250.0f;
    int32_t oct = 0;
    float transpose = 0.0f;
    float fine = 0.0f;
    float tightness = 75.0f;
    float pitchLock = 55.0f;
    float snap = 45.0f;
    float tone = 2400.0f;
    float distance = 35.0f;
    float width = 125.0f;
    float low = 0.0f;
    float mid = 0.0f;
    float high = 0.0f;
    int32_t character = 0;
    bool track = false;
    bool user = false;
    int32_t root = 60;
    const UserSample* userSample = nullptr;
    /** Changes whenever the layer's one-shot is replaced, even by one at the same address. */
    uint32_t userSampleGeneration = 0;
};

/** Every parameter value except "bendRange", copied once per audio block for the engine. */
struct EngineParams
{
    float shadow = 55.0f;
    float tightness = 75.0f;
    float pitchLock = 55.0f;
    float snap = 45.0f;
    float tone = 2400.0f;
    float distance = 35.0f;
    float width = 125.0f;
    float mix = 100.0f;
    float output = 0.0f;
    std::array<LayerParams, 3> layers {};
    int32_t trigger = 0;
    int32_t character = 0;
    bool gainMatch = true;
    bool delta = false;
    bool compOn = false;
    bool clipOn = false;
    float compAmt = 40.0f;
    float clipDrive = 3.0f;
    float threshold = -44.0f;
    bool layerMode = false;
    bool satOn = false;
    bool limitOn = false;
    float satDrive = 3.0f;
    float satMix = 30.0f;
    float limitCeil = -1.0f;
    float limitRelease = 80.0f;
    float ghostGate = 0.0f;
    int32_t pitchMode = 0;
    float pitchSmooth = 15.0f;
    float pitchHold = 35.0f;
    float pitchGlide = 0.0f;
    float pitchLow = 45.0f;
    float pitchHigh = 1100.0f;
    float pitchSens = 50.0f;
    float compAttack = 5.0f;
    float compRelease = 120.0f;
    float compRatio = 4.0f;
    int32_t satMode = 0;
};
