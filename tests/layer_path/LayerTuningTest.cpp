/*
 * Checks the pitch at which a single layer plays. The fixture enables layer 0 with a middle C sine
 * imported as a user sample with root note 60 and tracking on, and outputs only the shadow.
 * playedFrequency renders the input and measures the frequency in the second half, after the pitch
 * has settled. The tests show that the played pitch follows the tracked input or an overriding
 * MIDI pitch, shifted by octave, transpose and fine cents. Without tracking, a sampled layer plays
 * at its own pitch shifted. Synth frequencies are held between 20 Hz and a tenth of the rate, and
 * a user sample keeps its pitch whatever rate it was recorded at.
 */
#include "LayerPathHarness.h"

#include <gtest/gtest.h>

using namespace layer_path_test;

namespace
{
constexpr double rate = 48000.0;
// The frequency of MIDI note 60, the root the fixture gives the sample, so an unshifted sample
// played at its root sounds at this pitch.
constexpr double middleC = 261.6256;

/** One layer playing a sine of middle C imported as a user sample with root note 60; the
    output carries only the shadow ("delta"). */
class LayerTuning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.prepare (rate, 512);
        params = plainLayerParams();
        params.delta = true;
        // Sound 40 with a sample pointer, so the layer plays the user sample.
        auto& layer = enableLayer (params, 0, 40, &sample);
        layer.root = 60;
        layer.track = true;
    }

    /** Renders 1 s of the input and measures the shadow's frequency in its second half. */
    double playedFrequency (std::vector<float> input, double lowHz, double highHz)
    {
        auto right = input;
        render (engine, params, input.data(), right.data(), input.size());
        const auto half = input.size() / 2;
        return measureFrequency (input.data() + half, input.size() - half, rate, lowHz, highHz);
    }

    UserSample sample = makeSineSample (middleC, 5.0);
    SoundEngine engine;
    EngineParams params;
};

struct Shift
{
    int oct;
    float transpose, fine;

    // Converts the shift to a frequency ratio: octaves count 12 semitones and fine is in cents.
    // For {0, 7, 50}: 2^(7.5/12) ≈ 1.5422, so 440 Hz becomes about 678.6 Hz.
    double ratio() const { return std::pow (2.0, (12.0 * oct + transpose + fine * 0.01) / 12.0); }
};

// Includes shifts that cancel out partly: {2, -24, 100} is a net +1 semitone and {-2, 12, -30} a
// net -12.3 semitones.
const Shift shifts[] = { { 0, 0, 0 }, { 1, 0, 0 }, { -1, 0, 0 }, { 0, -5, 0 }, { 0, 7, 50 }, { -2, 12, -30 }, { 2, -24, 100 } };
} // namespace

TEST_F (LayerTuning, LayerFollowsTheTrackedPitchOfTheInput)
{
    for (const auto& s : shifts)
    {
        SCOPED_TRACE (testing::Message() << "oct " << s.oct << ", transpose " << s.transpose << ", fine " << s.fine);
        engine.prepare (rate, 512);
        params.layers[0].oct = s.oct;
        params.layers[0].transpose = s.transpose;
        params.layers[0].fine = s.fine;
        const auto expected = 440.0 * s.ratio();

        // The input sine is 440 Hz, so the expected pitch is 440 times the shift. The search
        // window spans 0.8 to 1.25 of that, and the tolerance is 0.5%.
        EXPECT_NEAR (playedFrequency (makeSine (440.0, 0.4, 48000), expected * 0.8, expected * 1.25), expected, expected * 0.005);
    }
}

TEST_F (LayerTuning, MidiNoteOverridesTheInputPitch)
{
    for (const auto& s : shifts)
    {
        SCOPED_TRACE (testing::Message() << "oct " << s.oct << ", transpose " << s.transpose << ", fine " << s.fine);
        engine.prepare (rate, 512);
        // A 220 Hz MIDI pitch against a 440 Hz input: the result must follow 220 Hz, within a
        // tighter 0.1%.
        engine.midiHz = 220.0f;
        params.layers[0].oct = s.oct;
        params.layers[0].transpose = s.transpose;
        params.layers[0].fine = s.fine;
        const auto expected = 220.0 * s.ratio();

        EXPECT_NEAR (playedFrequency (makeSine (440.0, 0.4, 48000), expected * 0.8, expected * 1.25), expected, expected * 0.001);
    }
}

TEST_F (LayerTuning, WithoutTrackingASampledLayerPlaysAtItsOwnSpeedShifted)
{
    // With tracking off, neither the MIDI pitch nor the input sets the note. The sample plays at
    // middle C shifted up 7 semitones, about 392.0 Hz.
    engine.midiHz = 220.0f;
    params.layers[0].track = false;
    params.layers[0].transpose = 7.0f;
    const auto expected = middleC * std::pow (2.0, 7.0 / 12.0);

    EXPECT_NEAR (playedFrequency (makeSine (440.0, 0.4, 48000), expected * 0.8, expected * 1.25), expected, expected * 0.001);
}

TEST_F (LayerTuning, SynthFrequenciesStayBetween20HzAndATenthOfTheRate)
{
    // Sound 31 is the plucked string, sound 24 the sub sine one octave below its frequency.
    struct Case { int sound; bool track; float midiHz; int oct; float transpose; double expected; };
    // Oct -2 with transpose -24 is four octaves down: 261.6256 / 16 ≈ 16.35 Hz, held at 20. The
    // sub sine plays half the held frequency, hence 10. 440 Hz shifted +48 semitones is 7040 Hz,
    // held at 4800 (a tenth of 48 kHz), and the sub sine gives 2400.
    const Case cases[] = {
        { 31, true, 440.0f, 0, 0.0f, 440.0 },
        { 31, true, 440.0f, 1, 0.0f, 880.0 },
        { 31, false, 0.0f, 0, 0.0f, middleC },       // its root, middle C
        { 31, false, 0.0f, -2, -24.0f, 20.0 },       // 16.35 Hz held at 20
        { 24, true, 440.0f, 0, -12.0f, 110.0 },
        { 24, true, 440.0f, 2, 24.0f, 2400.0 },      // 7040 Hz held at 4800
        { 24, false, 0.0f, -2, -24.0f, 10.0 },       // 16.35 Hz held at 20
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sound " << c.sound << ", expected " << c.expected);
        engine.prepare (rate, 512);
        engine.midiHz = c.midiHz;
        // Clears the previous case's layer settings before enabling the next sound. No sample is
        // passed, so the layer plays the bank sound.
        params.layers[0] = {};
        auto& layer = enableLayer (params, 0, c.sound);
        layer.track = c.track;
        layer.oct = c.oct;
        layer.transpose = c.transpose;

        // The window is wider here (0.6 to 1.6) because the expected values span from 10 Hz to
        // 2400 Hz.
        EXPECT_NEAR (playedFrequency (makeSine (330.0, 0.4, 96000), c.expected * 0.6, c.expected * 1.6), c.expected, c.expected * 0.002);
    }
}

TEST_F (LayerTuning, UserSampleKeepsItsPitchWhateverItsOwnRate)
{
    params.layers[0].track = false;

    // The layer points at the fixture's sample member, so reassigning it changes what the layer
    // plays without touching the parameters.
    for (const auto sampleRate : { 22050.0, 44100.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        engine.prepare (rate, 512);
        sample = makeSineSample (middleC, 3.0, sampleRate);

        // Middle C within 0.1% at every recording rate shows that the sample's own rate is taken
        // into account when playing it back.
        EXPECT_NEAR (playedFrequency (makeSine (440.0, 0.4, 48000), middleC * 0.8, middleC * 1.25), middleC, middleC * 0.001);
    }
}
