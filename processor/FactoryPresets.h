#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/** One factory program: the layers' sounds and the shaping, envelope and output values shared by all layers. */
struct FactoryPreset
{
    /** Heading the preset is listed under; rows of one category are contiguous. */
    const char* category;
    /** Preset name, also the program name reported to the host. */
    const char* name;
    /** Sound index of layer 1; -1 switches the layer off. */
    int32_t layer1Sound;
    /** Sound index of layer 2; -1 switches the layer off. */
    int32_t layer2Sound;
    /** 0 "Velvet", 1 "Crisp", 2 "Haze". */
    int32_t character;
    float shadow;
    float tightness;
    float pitchLock;
    float snap;
    /** Hz. */
    float tone;
    float distance;
    float width;
    /** 0 "Envelope Wrap", 1 "Transient Burst", 2 "Tail Duck". */
    int32_t trigger;
    /** The layers' envelope switch. */
    bool adsr;
    /** ms. */
    float attack;
    /** ms. */
    float decay;
    float sustain;
    /** ms. */
    float release;
    /** Sound index of layer 3; -1 switches the layer off. */
    int32_t layer3Sound;
    /** Level of layer 3; layers 1 and 2 take fixed levels. */
    float layer3Level;
    /** Octave shift of layer 3, applied as 12 semitones of transpose per octave. */
    int32_t layer3Octave;
    /** dB. */
    float output;
    float ghostGate;
};

/** The number of factory programs. */
constexpr int numFactoryPresets = 76;

/** The factory programs; the row index is the program number. */
extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;
