/*
 * Declares the plain records that carry parameter values into the audio engine: one `LayerParams`
 * per layer, nested in an `EngineParams`. Each field starts from the parameter table through
 * `defaultOf`, `defaultSwitch` or `defaultIndex`, so a default-built record matches a fresh
 * parameter set except where noted. The engine reads one copy per block; for example,
 * `processLayerPath` derives from it the active layers, the ramp targets, the hit detector and the
 * output chain settings.
 */
#pragma once

#include "ParameterTable.h"

#include <array>
#include <cstdint>

/* Only a pointer to `UserSample` is held here, so its full definition is not needed. */
struct UserSample;

/** One layer's settings as the engine sees them for one audio block; a record starts at the
    parameter defaults, with the layer off on the first sound. */
struct LayerParams
{
    /* `on` and `solo` together decide, in `findActiveLayers`, whether this layer may start at all. */
    bool on = defaultSwitch (LayerParameter::on);
    bool solo = defaultSwitch (LayerParameter::solo);
    int32_t tex = defaultIndex (LayerParameter::tex);
    /* A percentage: `updateRamps` aims the layer's level ramp at level x 0.01, or at 0 while the
       layer is inactive. */
    float level = defaultOf (LayerParameter::level);
    bool adsr = defaultSwitch (LayerParameter::adsr);
    /* `attack`, `decay` and `release` are in milliseconds; `makeLayerEnvelope` turns them into
       per-sample steps at the sample rate. */
    float attack = defaultOf (LayerParameter::attack);
    float decay = defaultOf (LayerParameter::decay);
    float sustain = defaultOf (LayerParameter::sustain);
    float release = defaultOf (LayerParameter::release);
    int32_t oct = defaultIndex (LayerParameter::oct);
    float transpose = defaultOf (LayerParameter::transpose);
    float fine = defaultOf (LayerParameter::fine);
    float tightness = defaultOf (LayerParameter::tightness);
    float pitchLock = defaultOf (LayerParameter::pitchLock);
    float snap = defaultOf (LayerParameter::snap);
    float tone = defaultOf (LayerParameter::tone);
    float distance = defaultOf (LayerParameter::distance);
    float width = defaultOf (LayerParameter::width);
    float low = defaultOf (LayerParameter::low);
    float mid = defaultOf (LayerParameter::mid);
    float high = defaultOf (LayerParameter::high);
    /* 0, 1 or 2, as read by `CharacterVoicing`; any other value is voiced like 0. */
    int32_t character = defaultIndex (LayerParameter::character);
    bool track = defaultSwitch (LayerParameter::track);
    bool user = defaultSwitch (LayerParameter::user);
    int32_t root = defaultIndex (LayerParameter::root);
    const UserSample* userSample = nullptr;
    /** Changes whenever the layer's one-shot is replaced, even by one at the same address. */
    uint32_t userSampleGeneration = 0;
};

/** Every parameter value except "bendRange", copied once per audio block for the engine; a record
    starts at the parameter defaults, but on the shared path and the "Classic" pitch mode. */
struct EngineParams
{
    /* Scaled by 0.018 to give the shadow ramp's target. */
    float shadow = defaultOf (GlobalParameter::shadow);
    float tightness = defaultOf (GlobalParameter::tightness);
    float pitchLock = defaultOf (GlobalParameter::pitchLock);
    float snap = defaultOf (GlobalParameter::snap);
    float tone = defaultOf (GlobalParameter::tone);
    float distance = defaultOf (GlobalParameter::distance);
    float width = defaultOf (GlobalParameter::width);
    /* `mix` is a percentage scaled by 0.01; `output` is in decibels and becomes a gain through
       `decibelsToGain`. */
    float mix = defaultOf (GlobalParameter::mix);
    float output = defaultOf (GlobalParameter::output);
    std::array<LayerParams, numLayers> layers {};
    /* A `TriggerMode`; Tail Duck fires layers at the tail of a hit, and Envelope Wrap makes layer
       envelopes sustain and release on a closed gate. */
    int32_t trigger = defaultIndex (GlobalParameter::trigger);
    int32_t character = defaultIndex (GlobalParameter::character);
    bool gainMatch = defaultSwitch (GlobalParameter::gainMatch);
    bool delta = defaultSwitch (GlobalParameter::delta);
    bool compOn = defaultSwitch (GlobalParameter::compOn);
    bool clipOn = defaultSwitch (GlobalParameter::clipOn);
    float compAmt = defaultOf (GlobalParameter::compAmt);
    float clipDrive = defaultOf (GlobalParameter::clipDrive);
    /* In decibels; -100 and below become a linear threshold of 0, which lets any signal open the
       gate. */
    float threshold = defaultOf (GlobalParameter::threshold);
    bool layerMode = false;
    bool satOn = defaultSwitch (GlobalParameter::satOn);
    bool limitOn = defaultSwitch (GlobalParameter::limitOn);
    float satDrive = defaultOf (GlobalParameter::satDrive);
    float satMix = defaultOf (GlobalParameter::satMix);
    float limitCeil = defaultOf (GlobalParameter::limitCeil);
    float limitRelease = defaultOf (GlobalParameter::limitRelease);
    /* Clamped to 0..100 and mapped onto -40..-3 dB; only values above 0.5 switch the ghost gate
       on. */
    float ghostGate = defaultOf (GlobalParameter::ghostGate);
    /* Values up to `classic` select the classic pitch tracker; higher values select the YIN
       tracker. */
    int32_t pitchMode = PitchMode::classic;
    float pitchSmooth = defaultOf (GlobalParameter::pitchSmooth);
    float pitchHold = defaultOf (GlobalParameter::pitchHold);
    float pitchGlide = defaultOf (GlobalParameter::pitchGlide);
    float pitchLow = defaultOf (GlobalParameter::pitchLow);
    float pitchHigh = defaultOf (GlobalParameter::pitchHigh);
    float pitchSens = defaultOf (GlobalParameter::pitchSens);
    float compAttack = defaultOf (GlobalParameter::compAttack);
    float compRelease = defaultOf (GlobalParameter::compRelease);
    float compRatio = defaultOf (GlobalParameter::compRatio);
    int32_t satMode = defaultIndex (GlobalParameter::satMode);
};
