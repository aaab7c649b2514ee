// What the host may hand the audio callback beyond ordinary audio: not-a-number, infinities,
// absurdly large and denormal samples. None may reach the output or stay in the engine's state.
#include "EngineTestSignals.h"
#include "FiniteAudio.h"
#include "ProcessorFixture.h"
#include "SoundTable.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <tuple>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int length = (int) (1.6 * rate);
constexpr int firstBad = 29 * blockSize; // about 0.31 s in, on a block's first sample
constexpr int recovery = (int) (0.05 * rate);
constexpr int oneSecond = (int) rate;
constexpr int levelWindow = (int) (0.25 * rate);

enum class Placement
{
    blockStart,
    midBlock,
    run // 1000 bad samples across a block boundary
};

/** Values that hold no audio (not a number, infinite) or next to none (denormal), which must
    sound as silence would, and values that are merely far too loud, which may sound as a loud
    click but must be forgotten. */
enum class Kind
{
    asSilence,
    tooLoud
};

struct BadValue
{
    const char* name;
    float value;
    Kind kind;
};

const BadValue badValues[] = {
    { "nan", std::numeric_limits<float>::quiet_NaN(), Kind::asSilence },
    { "plusInf", std::numeric_limits<float>::infinity(), Kind::asSilence },
    { "minusInf", -std::numeric_limits<float>::infinity(), Kind::asSilence },
    { "denormal", 1.0e-40f, Kind::asSilence },
    { "huge1e30", 1.0e30f, Kind::tooLoud },
    { "huge2e19", -2.0e19f, Kind::tooLoud },
    { "floatMax", FLT_MAX, Kind::tooLoud },
};

struct Case
{
    BadValue bad;
    bool layerPath;
    int channels;
    Placement placement;
};

void PrintTo (const Case& c, std::ostream* out)
{
    *out << c.bad.name << (c.layerPath ? " on the layer path, " : " on the shared path, ") << c.channels
         << " channel(s), placement " << (int) c.placement;
}

std::pair<int, int> badRange (Placement placement)
{
    switch (placement)
    {
        case Placement::blockStart: return { firstBad, firstBad + 1 };
        case Placement::midBlock: return { firstBad + 200, firstBad + 201 };
        case Placement::run: break;
    }

    return { firstBad + 100, firstBad + 1100 };
}

/** Drums in every channel, the right one a little quieter; channel 0 holds `bad` over `range`. */
juce::AudioBuffer<float> drumsWith (int channels, std::pair<int, int> range, float bad)
{
    const auto drums = engine_test::makeDrums (rate, (double) length / rate, 0.8f);
    juce::AudioBuffer<float> audio (channels, length);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            audio.setSample (c, i, drums[(size_t) i] * (c == 0 ? 1.0f : 0.7f));

    for (int i = range.first; i < range.second; ++i)
        audio.setSample (0, i, bad);

    return audio;
}

/** The engine's running values that a bad sample could poison: detectors, powers, gains, filters. */
bool engineStateFinite (const SoundEngine& e)
{
    const float values[] = { e.inputPower, e.outputPower, e.gainMatchGain, e.levelEnvelope, e.previousLevel,
                             e.fastEnvelope, e.slowEnvelope, e.hitLevel, e.tailPeak, e.onsetEnvelope,
                             e.rearmEnvelope, e.meanSquare, e.peakWindowHeld, e.rmsWindowHeld, e.ghostReference,
                             e.peakSinceTrigger, e.dipMinimum, e.compReductionDb, e.limiterGain, e.trackedHz,
                             e.toneFilterState[0], e.toneFilterState[1], e.toneFilterState[2], e.toneFilterState[3],
                             e.voices[0].envFollower, e.voices[0].lastOutL, e.voices[0].lastOutR };

    for (auto v : values)
        if (! std::isfinite (v))
            return false;

    return true;
}

float rms (const juce::AudioBuffer<float>& audio, int start, int count)
{
    double sum = 0.0;

    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = start; i < start + count; ++i)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);

    return (float) std::sqrt (sum / (count * audio.getNumChannels()));
}
} // namespace

class BadInputSample : public ProcessorFixture,
                       public ::testing::WithParamInterface<Case>
{
protected:
    /** Every stage of the output chain on, on the chosen path. */
    static void configure (VelunderProcessor& p, bool layerPath)
    {
        for (auto* id : { "gainMatch", "satOn", "compOn", "clipOn", "limitOn" })
            setPlain (p, id, 1.0f);

        setPlain (p, "layerMode", layerPath ? 1.0f : 0.0f);
    }

    static juce::AudioBuffer<float> render (VelunderProcessor& p, const juce::AudioBuffer<float>& input)
    {
        auto audio = input;
        p.setPlayConfigDetails (audio.getNumChannels(), audio.getNumChannels(), rate, blockSize);
        p.prepareToPlay (rate, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < length; start += blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                            std::min (blockSize, length - start));
            p.processBlock (block, midi);
        }

        return audio;
    }

    /** The same render with silence in place of the bad samples; shared by the bad values. */
    juce::AudioBuffer<float> silencedRender (const Case& c)
    {
        static std::map<std::tuple<bool, int, Placement>, juce::AudioBuffer<float>> renders;
        const auto key = std::make_tuple (c.layerPath, c.channels, c.placement);

        if (renders.count (key) == 0)
        {
            VelunderProcessor clean;
            configure (clean, c.layerPath);
            renders[key] = render (clean, drumsWith (c.channels, badRange (c.placement), 0.0f));
        }

        return renders[key];
    }
};

TEST_P (BadInputSample, LeavesNoTraceOnceItHasPassed)
{
    const auto& c = GetParam();
    const auto range = badRange (c.placement);

    configure (processor, c.layerPath);
    const auto output = render (processor, drumsWith (c.channels, range, c.bad.value));
    const auto expected = silencedRender (c);

    ASSERT_TRUE (allFinite (output));
    EXPECT_TRUE (engineStateFinite (ProcessorTestAccess::engine (processor)));

    if (c.bad.kind == Kind::asSilence)
    {
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = range.second + recovery; i < length; ++i)
                ASSERT_EQ (output.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }
    else
    {
        const auto start = range.second + oneSecond;
        const auto level = rms (output, start, levelWindow);
        const auto expectedLevel = rms (expected, start, levelWindow);
        ASSERT_GT (expectedLevel, 0.01f);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (level), juce::Decibels::gainToDecibels (expectedLevel), 3.0f);
    }
}

namespace
{
std::vector<Case> allCases()
{
    std::vector<Case> cases;

    for (const auto& bad : badValues)
        for (auto layerPath : { true, false })
            for (auto channels : { 2, 1 })
                for (auto placement : { Placement::blockStart, Placement::midBlock, Placement::run })
                    cases.push_back ({ bad, layerPath, channels, placement });

    return cases;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    const auto& c = info.param;
    const char* placements[] = { "AtBlockStart", "MidBlock", "Run" };
    return std::string (c.bad.name) + (c.layerPath ? "_layer_" : "_shared_") + (c.channels == 2 ? "stereo" : "mono")
           + placements[(int) c.placement];
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Values, BadInputSample, ::testing::ValuesIn (allCases()), caseName);

class MalformedMidi : public ProcessorFixture
{
};

/** Data bytes above 127 break the MIDI standard but can arrive; the note and bend they make
    must not carry the layers' pitch anywhere the engine cannot follow. */
TEST_F (MalformedMidi, DataBytesAbove127KeepTheOutputFinite)
{
    int synthSound = 0;

    while (! soundTable[(size_t) synthSound].synth)
        ++synthSound;

    for (int layer = 1; layer <= numLayers; ++layer)
    {
        setPlain ("l" + juce::String (layer) + "on", 1.0f);
        setPlain ("l" + juce::String (layer) + "track", 1.0f);
    }

    setPlain ("l1tex", (float) synthSound);
    setPlain ("bendRange", 24.0f);
    prepare (rate, blockSize);

    const juce::uint8 noteOn[] { 0x90, 0xff, 0xff };
    const juce::uint8 bendUp[] { 0xe0, 0xff, 0xff };
    juce::MidiBuffer midi;
    midi.addEvent (noteOn, 3, 0);
    midi.addEvent (bendUp, 3, 100);

    auto input = drumsWith (2, { 0, 0 }, 0.0f);

    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, start, std::min (blockSize, length - start));
        processor.processBlock (block, midi);
        midi.clear();
    }

    EXPECT_GT (ProcessorTestAccess::engine (processor).midiHz, 20000.0f);
    EXPECT_TRUE (allFinite (input));
    EXPECT_TRUE (engineStateFinite (ProcessorTestAccess::engine (processor)));
}
