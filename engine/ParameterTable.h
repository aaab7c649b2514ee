#pragma once

#include <array>
#include <cstddef>

/** The number of layers, each with its own voice and its own set of layer parameters. */
constexpr int numLayers = 3;

// clang-format off
/** The global parameters, in the order the host lists them; the layers' parameters stand
    between `bendRange` and `compOn`. */
enum class GlobalParameter
{
    shadow, tightness, pitchLock, snap, tone, distance, width, mix, output, gainMatch, delta,
    threshold, layerMode, ghostGate, bendRange,
    compOn, compAmt, clipOn, clipDrive, satOn, satDrive, satMix, limitOn, limitCeil, limitRelease,
    pitchMode, pitchSmooth, pitchHold, pitchGlide, pitchLow, pitchHigh, pitchSens,
    compAttack, compRelease, compRatio, satMode, trigger, character
};

/** Each layer's parameters, in host order; layer n's identifier is "l" + n + the suffix. */
enum class LayerParameter
{
    on, solo, tex, level, adsr, attack, decay, sustain, release, oct, transpose, fine,
    tightness, pitchLock, snap, tone, distance, width, low, mid, high, track, user, root, character
};

// clang-format on

constexpr int numGlobalParameters = (int) GlobalParameter::character + 1;
constexpr int numLayerParameters = (int) LayerParameter::character + 1;
/** The global parameters before the layers' in host order. */
constexpr int numGlobalParametersBeforeLayers = (int) GlobalParameter::bendRange + 1;

/** The choices of "pitchMode", as held in `EngineParams::pitchMode`. */
namespace PitchMode
{
enum : int
{
    classic,
    glide,
    notes
};
} // namespace PitchMode

/** The choices of "trigger", as held in `EngineParams::trigger`. */
namespace TriggerMode
{
enum : int
{
    envelopeWrap,
    transientBurst,
    tailDuck
};
} // namespace TriggerMode

/** The choices of "satMode", as held in `EngineParams::satMode`. */
namespace SaturationMode
{
enum : int
{
    soft,
    tape,
    tube
};
} // namespace SaturationMode

/** How a parameter's value is shown; the processor maps each to its text function. */
enum class ValueText
{
    plain,
    percent,
    tone,
    decibel,
    ghostGate,
    semitone,
    time,
    cents,
    roundedCents,
    hertz,
    ratio
};

/** One parameter: its identifier (or layer suffix), name, kind, range, default and value text. */
struct ParameterDefinition
{
    enum class Kind
    {
        real,
        toggle,
        whole,
        choice,
        sound
    };

    const char* id;
    const char* name;
    Kind kind;
    float min, max;
    /** The value at half of the control's travel; 0 with `skewed` false for a linear range. */
    float centre;
    bool skewed;
    float defaultValue;
    ValueText text;
    /** The texts of a `choice`; a `sound` offers every built-in sound instead. */
    std::array<const char*, 3> choices;
};

namespace ParameterRows
{
using Kind = ParameterDefinition::Kind;

constexpr ParameterDefinition real (const char* id, const char* name, float min, float max, float defaultValue,
                                    ValueText text)
{
    return { id, name, Kind::real, min, max, 0.0f, false, defaultValue, text, {} };
}

constexpr ParameterDefinition skewed (const char* id, const char* name, float min, float max, float centre,
                                      float defaultValue, ValueText text)
{
    return { id, name, Kind::real, min, max, centre, true, defaultValue, text, {} };
}

constexpr ParameterDefinition toggle (const char* id, const char* name, bool defaultValue)
{
    return { id, name, Kind::toggle, 0.0f, 1.0f, 0.0f, false, defaultValue ? 1.0f : 0.0f, ValueText::plain, {} };
}

constexpr ParameterDefinition whole (const char* id, const char* name, int min, int max, int defaultValue,
                                     ValueText text = ValueText::plain)
{
    return { id, name, Kind::whole, (float) min, (float) max, 0.0f, false, (float) defaultValue, text, {} };
}

constexpr ParameterDefinition choice (const char* id, const char* name, std::array<const char*, 3> choices,
                                      int defaultIndex)
{
    return { id, name, Kind::choice, 0.0f, 2.0f, 0.0f, false, (float) defaultIndex, ValueText::plain, choices };
}

constexpr ParameterDefinition sound (const char* id, const char* name)
{
    return { id, name, Kind::sound, 0.0f, 0.0f, 0.0f, false, 0.0f, ValueText::plain, {} };
}

constexpr std::array<const char*, 3> characters { "Velvet", "Crisp", "Haze" };
} // namespace ParameterRows

/** Every global parameter, indexed by `GlobalParameter`. */
constexpr std::array<ParameterDefinition, numGlobalParameters> globalParameterTable {
    ParameterRows::real ("shadow", "Shadow", 0.0f, 100.0f, 55.0f, ValueText::percent),
    ParameterRows::real ("tightness", "Tightness", 5.0f, 99.0f, 75.0f, ValueText::percent),
    ParameterRows::real ("pitchLock", "Pitch Lock", 0.0f, 100.0f, 55.0f, ValueText::percent),
    ParameterRows::real ("snap", "Snap Attack", 0.0f, 100.0f, 45.0f, ValueText::percent),
    ParameterRows::skewed ("tone", "Color Tone", 250.0f, 7500.0f, 2000.0f, 2400.0f, ValueText::tone),
    ParameterRows::real ("distance", "Distance", 0.0f, 100.0f, 35.0f, ValueText::percent),
    ParameterRows::real ("width", "Stereo Width", 0.0f, 200.0f, 125.0f, ValueText::percent),
    ParameterRows::real ("mix", "Mix", 0.0f, 100.0f, 100.0f, ValueText::percent),
    ParameterRows::real ("output", "Output", -12.0f, 6.0f, 0.0f, ValueText::decibel),
    ParameterRows::toggle ("gainMatch", "Gain Match", true),
    ParameterRows::toggle ("delta", "Delta (shadow solo)", false),
    ParameterRows::real ("threshold", "Threshold", -60.0f, -6.0f, -44.0f, ValueText::decibel),
    ParameterRows::toggle ("layerMode", "Independent layer processing", true),
    ParameterRows::real ("ghostGate", "Ghost Gate", 0.0f, 100.0f, 0.0f, ValueText::ghostGate),
    ParameterRows::whole ("bendRange", "MIDI Bend Range", 0, 24, 2, ValueText::semitone),
    ParameterRows::toggle ("compOn", "Compressor", false),
    ParameterRows::real ("compAmt", "Compressor Amount", 0.0f, 100.0f, 40.0f, ValueText::percent),
    ParameterRows::toggle ("clipOn", "Clipper", false),
    ParameterRows::real ("clipDrive", "Clipper Drive", 0.0f, 12.0f, 3.0f, ValueText::decibel),
    ParameterRows::toggle ("satOn", "Saturator", false),
    ParameterRows::real ("satDrive", "Saturation Drive", 0.0f, 18.0f, 3.0f, ValueText::decibel),
    ParameterRows::real ("satMix", "Saturation Mix", 0.0f, 100.0f, 30.0f, ValueText::percent),
    ParameterRows::toggle ("limitOn", "Limiter", false),
    ParameterRows::real ("limitCeil", "Limiter Ceiling", -12.0f, -0.1f, -1.0f, ValueText::decibel),
    ParameterRows::real ("limitRelease", "Limiter Release", 10.0f, 250.0f, 80.0f, ValueText::time),
    ParameterRows::choice ("pitchMode", "Pitch Mode", { "Classic", "Glide", "Notes (sync)" }, 2),
    ParameterRows::skewed ("pitchSmooth", "Pitch Smoothing", 0.0f, 200.0f, 40.0f, 15.0f, ValueText::time),
    ParameterRows::real ("pitchHold", "Note Hold", 0.0f, 100.0f, 35.0f, ValueText::roundedCents),
    ParameterRows::skewed ("pitchGlide", "Note Glide", 0.0f, 300.0f, 60.0f, 0.0f, ValueText::time),
    ParameterRows::skewed ("pitchLow", "Lowest Note", 40.0f, 400.0f, 100.0f, 45.0f, ValueText::hertz),
    ParameterRows::skewed ("pitchHigh", "Highest Note", 200.0f, 2000.0f, 800.0f, 1100.0f, ValueText::hertz),
    ParameterRows::real ("pitchSens", "Pitch Sensitivity", 0.0f, 100.0f, 50.0f, ValueText::percent),
    ParameterRows::skewed ("compAttack", "Compressor Attack", 0.1f, 100.0f, 10.0f, 5.0f, ValueText::time),
    ParameterRows::skewed ("compRelease", "Compressor Release", 10.0f, 1000.0f, 150.0f, 120.0f, ValueText::time),
    ParameterRows::skewed ("compRatio", "Compressor Ratio", 1.5f, 20.0f, 4.0f, 4.0f, ValueText::ratio),
    ParameterRows::choice ("satMode", "Saturation Type", { "Soft", "Tape", "Tube" }, 0),
    ParameterRows::choice ("trigger", "Trigger", { "Envelope Wrap", "Transient Burst", "Tail Duck" }, 0),
    ParameterRows::choice ("character", "Character", ParameterRows::characters, 0),
};

/** Every layer parameter, indexed by `LayerParameter`; the ids are suffixes and the names
    follow "Layer " + n + " ". The defaults of "on" and "tex" differ by layer: see `layerDefault`. */
constexpr std::array<ParameterDefinition, numLayerParameters> layerParameterTable {
    ParameterRows::toggle ("on", "On", false),
    ParameterRows::toggle ("solo", "Solo", false),
    ParameterRows::sound ("tex", "Sound"),
    ParameterRows::real ("level", "Level", 0.0f, 100.0f, 70.0f, ValueText::percent),
    ParameterRows::toggle ("adsr", "ADSR", false),
    ParameterRows::skewed ("attack", "Attack", 0.1f, 1000.0f, 30.0f, 2.0f, ValueText::time),
    ParameterRows::skewed ("decay", "Decay", 5.0f, 3000.0f, 250.0f, 180.0f, ValueText::time),
    ParameterRows::real ("sustain", "Sustain", 0.0f, 100.0f, 40.0f, ValueText::percent),
    ParameterRows::skewed ("release", "Release", 5.0f, 5000.0f, 400.0f, 250.0f, ValueText::time),
    ParameterRows::whole ("oct", "Octave", -2, 2, 0),
    ParameterRows::whole ("transpose", "Transpose", -24, 24, 0, ValueText::semitone),
    ParameterRows::real ("fine", "Fine", -100.0f, 100.0f, 0.0f, ValueText::cents),
    ParameterRows::real ("tightness", "Tightness", 5.0f, 99.0f, 75.0f, ValueText::percent),
    ParameterRows::real ("pitchLock", "Pitch Lock", 0.0f, 100.0f, 55.0f, ValueText::percent),
    ParameterRows::real ("snap", "Snap", 0.0f, 100.0f, 45.0f, ValueText::percent),
    ParameterRows::skewed ("tone", "Tone", 250.0f, 7500.0f, 2000.0f, 2400.0f, ValueText::hertz),
    ParameterRows::real ("distance", "Distance", 0.0f, 100.0f, 35.0f, ValueText::percent),
    ParameterRows::real ("width", "Width", 0.0f, 200.0f, 125.0f, ValueText::percent),
    ParameterRows::real ("low", "low", -12.0f, 12.0f, 0.0f, ValueText::decibel),
    ParameterRows::real ("mid", "mid", -12.0f, 12.0f, 0.0f, ValueText::decibel),
    ParameterRows::real ("high", "high", -12.0f, 12.0f, 0.0f, ValueText::decibel),
    ParameterRows::toggle ("track", "Track input pitch", false),
    ParameterRows::toggle ("user", "Use user sample", false),
    ParameterRows::whole ("root", "User sample root note", 24, 96, 60),
    ParameterRows::choice ("character", "Character", ParameterRows::characters, 0),
};

constexpr const ParameterDefinition& definitionOf (GlobalParameter parameter)
{
    return globalParameterTable[(size_t) parameter];
}

constexpr const ParameterDefinition& definitionOf (LayerParameter parameter)
{
    return layerParameterTable[(size_t) parameter];
}

/** The default of a layer parameter for layer index `layer` (0 for layer 1): only layer 1 starts
    on, and the layers start on different sounds. */
constexpr float layerDefault (int layer, LayerParameter parameter)
{
    constexpr float defaultSounds[numLayers] { 0.0f, 6.0f, 32.0f };

    if (parameter == LayerParameter::on)
        return layer == 0 ? 1.0f : 0.0f;

    if (parameter == LayerParameter::tex)
        return defaultSounds[layer];

    return definitionOf (parameter).defaultValue;
}

/** Defaults in the types the engine's records hold them in. */
constexpr float defaultOf (GlobalParameter p) { return definitionOf (p).defaultValue; }
constexpr float defaultOf (LayerParameter p) { return definitionOf (p).defaultValue; }
constexpr bool defaultSwitch (GlobalParameter p) { return defaultOf (p) > 0.5f; }
constexpr bool defaultSwitch (LayerParameter p) { return defaultOf (p) > 0.5f; }
constexpr int defaultIndex (GlobalParameter p) { return (int) defaultOf (p); }
constexpr int defaultIndex (LayerParameter p) { return (int) defaultOf (p); }
