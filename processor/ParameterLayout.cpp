#include "ParameterLayout.h"
#include "SoundTable.h"
#include "VelunderProcessor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

const juce::StringArray shapingSuffixes { "tightness", "pitchLock", "snap", "tone", "distance", "width" };

const juce::StringArray userDefaultIds { "pitchMode", "pitchSmooth", "pitchHold", "pitchGlide",
                                         "pitchLow", "pitchHigh", "pitchSens", "bendRange" };

namespace
{
juce::String roundedText (float value, const char* unit)
{
    return juce::String ((int) std::nearbyint (value)) + unit;
}
} // namespace

juce::String percentText (float value, int)
{
    return roundedText (value, " %");
}

juce::String toneText (float value, int)
{
    if (value >= 1000.0f)
        return juce::String (value / 1000.0f, 1) + " kHz";

    return roundedText (value, " Hz");
}

juce::String decibelText (float value, int)
{
    return juce::String (value, 1) + " dB";
}

juce::String ghostGateText (float value, int)
{
    if (value < 0.5f)
        return "Off";

    return juce::String (std::min (value, 100.0f) * 37.0f / 100.0f - 40.0f, 0) + " dB";
}

juce::String semitoneText (int value, int)
{
    return juce::String (value) + " st";
}

juce::String timeText (float value, int)
{
    if (value >= 1000.0f)
        return juce::String (value / 1000.0f, 2) + " s";

    if (value < 10.0f)
        return juce::String (value, 1) + " ms";

    return juce::String (value, 0) + " ms";
}

juce::String centsText (float value, int)
{
    return juce::String (value, 1) + " ct";
}

juce::String roundedCentsText (float value, int)
{
    return roundedText (value, " ct");
}

juce::String hertzText (float value, int)
{
    return roundedText (value, " Hz");
}

juce::String ratioText (float value, int)
{
    return juce::String (value, 1) + ":1";
}

//==============================================================================
namespace
{
using FloatText = juce::String (*) (float, int);
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::ParameterID idOf (const juce::String& identifier)
{
    return { identifier, 1 };
}

/** A continuous range whose middle of travel sits at `centre`. */
juce::NormalisableRange<float> centredRange (float min, float max, float centre)
{
    const float skew = std::log (0.5f) / std::log ((centre - min) / (max - min));
    return { min, max, 0.0f, skew, false };
}

void addFloat (Parameters& params, const juce::String& id, const juce::String& name,
               juce::NormalisableRange<float> range, float defaultValue, FloatText text)
{
    params.push_back (std::make_unique<juce::AudioParameterFloat> (
        idOf (id), name, range, defaultValue, juce::AudioParameterFloatAttributes().withStringFromValueFunction (text)));
}

void addFloat (Parameters& params, const juce::String& id, const juce::String& name,
               float min, float max, float defaultValue, FloatText text)
{
    addFloat (params, id, name, juce::NormalisableRange<float> { min, max }, defaultValue, text);
}

void addBool (Parameters& params, const juce::String& id, const juce::String& name, bool defaultValue)
{
    params.push_back (std::make_unique<juce::AudioParameterBool> (idOf (id), name, defaultValue));
}

void addChoice (Parameters& params, const juce::String& id, const juce::String& name,
                const juce::StringArray& choices, int defaultIndex)
{
    params.push_back (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, defaultIndex));
}

void addInt (Parameters& params, const juce::String& id, const juce::String& name, int min, int max, int defaultValue)
{
    params.push_back (std::make_unique<juce::AudioParameterInt> (idOf (id), name, min, max, defaultValue));
}

void addSemitones (Parameters& params, const juce::String& id, const juce::String& name, int min, int max, int defaultValue)
{
    params.push_back (std::make_unique<juce::AudioParameterInt> (
        idOf (id), name, min, max, defaultValue, juce::AudioParameterIntAttributes().withStringFromValueFunction (semitoneText)));
}

juce::StringArray soundNames()
{
    juce::StringArray names;

    for (const auto& sound : soundTable)
        names.add (sound.displayName);

    return names;
}

const juce::StringArray characterChoices { "Velvet", "Crisp", "Haze" };

void addGlobalHead (Parameters& params)
{
    addFloat (params, "shadow", "Shadow", 0.0f, 100.0f, 55.0f, percentText);
    addFloat (params, "tightness", "Tightness", 5.0f, 99.0f, 75.0f, percentText);
    addFloat (params, "pitchLock", "Pitch Lock", 0.0f, 100.0f, 55.0f, percentText);
    addFloat (params, "snap", "Snap Attack", 0.0f, 100.0f, 45.0f, percentText);
    addFloat (params, "tone", "Color Tone", centredRange (250.0f, 7500.0f, 2000.0f), 2400.0f, toneText);
    addFloat (params, "distance", "Distance", 0.0f, 100.0f, 35.0f, percentText);
    addFloat (params, "width", "Stereo Width", 0.0f, 200.0f, 125.0f, percentText);
    addFloat (params, "mix", "Mix", 0.0f, 100.0f, 100.0f, percentText);
    addFloat (params, "output", "Output", -12.0f, 6.0f, 0.0f, decibelText);
    addBool (params, "gainMatch", "Gain Match", true);
    addBool (params, "delta", "Delta (shadow solo)", false);
    addFloat (params, "threshold", "Threshold", -60.0f, -6.0f, -44.0f, decibelText);
    addBool (params, "layerMode", "Independent layer processing", true);
    addFloat (params, "ghostGate", "Ghost Gate", 0.0f, 100.0f, 0.0f, ghostGateText);
    addSemitones (params, "bendRange", "MIDI Bend Range", 0, 24, 2);
}

void addLayer (Parameters& params, int layer, const juce::StringArray& sounds)
{
    static constexpr int defaultSounds[] { 0, 6, 32 };

    const auto id = [layer] (const char* suffix) { return "l" + juce::String (layer) + suffix; };
    const auto name = [layer] (const char* text) { return "Layer " + juce::String (layer) + " " + text; };

    addBool (params, id ("on"), name ("On"), layer == 1);
    addBool (params, id ("solo"), name ("Solo"), false);
    addChoice (params, id ("tex"), name ("Sound"), sounds, defaultSounds[layer - 1]);
    addFloat (params, id ("level"), name ("Level"), 0.0f, 100.0f, 70.0f, percentText);
    addBool (params, id ("adsr"), name ("ADSR"), false);
    addFloat (params, id ("attack"), name ("Attack"), centredRange (0.1f, 1000.0f, 30.0f), 2.0f, timeText);
    addFloat (params, id ("decay"), name ("Decay"), centredRange (5.0f, 3000.0f, 250.0f), 180.0f, timeText);
    addFloat (params, id ("sustain"), name ("Sustain"), 0.0f, 100.0f, 40.0f, percentText);
    addFloat (params, id ("release"), name ("Release"), centredRange (5.0f, 5000.0f, 400.0f), 250.0f, timeText);
    addInt (params, id ("oct"), name ("Octave"), -2, 2, 0);
    addSemitones (params, id ("transpose"), name ("Transpose"), -24, 24, 0);
    addFloat (params, id ("fine"), name ("Fine"), -100.0f, 100.0f, 0.0f, centsText);
    addFloat (params, id ("tightness"), name ("Tightness"), 5.0f, 99.0f, 75.0f, percentText);
    addFloat (params, id ("pitchLock"), name ("Pitch Lock"), 0.0f, 100.0f, 55.0f, percentText);
    addFloat (params, id ("snap"), name ("Snap"), 0.0f, 100.0f, 45.0f, percentText);
    addFloat (params, id ("tone"), name ("Tone"), centredRange (250.0f, 7500.0f, 2000.0f), 2400.0f, hertzText);
    addFloat (params, id ("distance"), name ("Distance"), 0.0f, 100.0f, 35.0f, percentText);
    addFloat (params, id ("width"), name ("Width"), 0.0f, 200.0f, 125.0f, percentText);
    addFloat (params, id ("low"), name ("low"), -12.0f, 12.0f, 0.0f, decibelText);
    addFloat (params, id ("mid"), name ("mid"), -12.0f, 12.0f, 0.0f, decibelText);
    addFloat (params, id ("high"), name ("high"), -12.0f, 12.0f, 0.0f, decibelText);
    addBool (params, id ("track"), name ("Track input pitch"), false);
    addBool (params, id ("user"), name ("Use user sample"), false);
    addInt (params, id ("root"), name ("User sample root note"), 24, 96, 60);
    addChoice (params, id ("character"), name ("Character"), characterChoices, 0);
}

void addGlobalTail (Parameters& params)
{
    addBool (params, "compOn", "Compressor", false);
    addFloat (params, "compAmt", "Compressor Amount", 0.0f, 100.0f, 40.0f, percentText);
    addBool (params, "clipOn", "Clipper", false);
    addFloat (params, "clipDrive", "Clipper Drive", 0.0f, 12.0f, 3.0f, decibelText);
    addBool (params, "satOn", "Saturator", false);
    addFloat (params, "satDrive", "Saturation Drive", 0.0f, 18.0f, 3.0f, decibelText);
    addFloat (params, "satMix", "Saturation Mix", 0.0f, 100.0f, 30.0f, percentText);
    addBool (params, "limitOn", "Limiter", false);
    addFloat (params, "limitCeil", "Limiter Ceiling", -12.0f, -0.1f, -1.0f, decibelText);
    addFloat (params, "limitRelease", "Limiter Release", 10.0f, 250.0f, 80.0f, timeText);
    addChoice (params, "pitchMode", "Pitch Mode", { "Classic", "Glide", "Notes (sync)" }, 2);
    addFloat (params, "pitchSmooth", "Pitch Smoothing", centredRange (0.0f, 200.0f, 40.0f), 15.0f, timeText);
    addFloat (params, "pitchHold", "Note Hold", 0.0f, 100.0f, 35.0f, roundedCentsText);
    addFloat (params, "pitchGlide", "Note Glide", centredRange (0.0f, 300.0f, 60.0f), 0.0f, timeText);
    addFloat (params, "pitchLow", "Lowest Note", centredRange (40.0f, 400.0f, 100.0f), 45.0f, hertzText);
    addFloat (params, "pitchHigh", "Highest Note", centredRange (200.0f, 2000.0f, 800.0f), 1100.0f, hertzText);
    addFloat (params, "pitchSens", "Pitch Sensitivity", 0.0f, 100.0f, 50.0f, percentText);
    addFloat (params, "compAttack", "Compressor Attack", centredRange (0.1f, 100.0f, 10.0f), 5.0f, timeText);
    addFloat (params, "compRelease", "Compressor Release", centredRange (10.0f, 1000.0f, 150.0f), 120.0f, timeText);
    addFloat (params, "compRatio", "Compressor Ratio", centredRange (1.5f, 20.0f, 4.0f), 4.0f, ratioText);
    addChoice (params, "satMode", "Saturation Type", { "Soft", "Tape", "Tube" }, 0);
    addChoice (params, "trigger", "Trigger", { "Envelope Wrap", "Transient Burst", "Tail Duck" }, 0);
    addChoice (params, "character", "Character", characterChoices, 0);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VelunderProcessor::createLayout()
{
    Parameters params;
    addGlobalHead (params);

    const auto sounds = soundNames();

    for (int layer = 1; layer <= 3; ++layer)
        addLayer (params, layer, sounds);

    addGlobalTail (params);

    return { params.begin(), params.end() };
}
