/*
 * Checks how the shared path sets the speed of what the layers play. Loops and one-shots play at
 * their stored rate, whatever the input pitch or the layer's tuning settings, and synth sounds
 * play the classic tracker's pitch moved by whole octaves. The sound tests run at 48 and 96 kHz,
 * and their expectations scale by 48000 / rate. The string test checks how a voice is tuned when
 * the trigger comes before the tracker has heard the tone.
 */
#include "SharedPathHarness.h"

#include <gtest/gtest.h>

using namespace shared_path_test;

namespace
{
/** The shadow alone, without shaping that would colour what the layers play. */
EngineParams plainShadowParams()
{
    auto p = plainSharedParams();
    p.delta = true;
    p.width = 100.0f;
    removeColouring (p);
    return p;
}

/** Layer settings that would move the pitch on the layer path but mean nothing here. */
void addLayerTuning (LayerParams& layer)
{
    // Tracking, transpose, fine tune and root are all set away from neutral; the tests expect none
    // of them to change what plays.
    layer.track = true;
    layer.transpose = 7.0f;
    layer.fine = 30.0f;
    layer.root = 40;
}

class SharedPlayback : public ::testing::TestWithParam<double>
{
protected:
    double rate() const   { return GetParam(); }
    // Converts seconds to samples at the test rate: 0.5 s is 24000 samples at 48 kHz and 48000 at
    // 96 kHz.
    size_t seconds (double s) const { return (size_t) (s * rate()); }
};
} // namespace

TEST_P (SharedPlayback, OneShotsPlayAtTheirStoredPitchWhateverTheInputPitch)
{
    constexpr int tinTine = 15;     // root note 75, about 622 Hz
    SoundEngine engine;
    engine.prepare (rate(), 512);

    auto params = plainShadowParams();
    auto& layer = enableLayer (params, 0, tinTine, 10.0f);
    addLayerTuning (layer);
    // The octave is set too, yet the test still expects a played/stored ratio of 1.
    layer.oct = 1;

    const auto onset = seconds (0.1);
    auto left = heldSquare (seconds (0.5), 110.0, { { onset, 0.5f } }, rate());
    auto right = left;
    render (engine, params, left.data(), right.data(), left.size());

    // Variations are stored back to back, 48000 samples each, and lastVariation selects the one
    // the voice played.
    const auto* stored = engine.textureBank->oneShots[tinTine].data() + engine.voices[0].lastVariation * 48000;
    const auto storedHz = measureFrequency (stored, 8192, 48000.0, 440.0, 880.0);
    // seconds (8192 / 48000) covers the same span of time at the test rate, for example 16384
    // samples at 96 kHz; both measurements search between 440 and 880 Hz.
    const auto playedHz = measureFrequency (left.data() + onset, seconds (8192.0 / 48000.0), rate(), 440.0, 880.0);

    EXPECT_NEAR (playedHz / storedHz, 1.0, 0.002) << "stored " << storedHz << " Hz, played " << playedHz << " Hz";
}

TEST_P (SharedPlayback, LoopsPlayAtTheirStoredSpeedFromOnePositionThatNeverStops)
{
    constexpr int glassRain = 2;
    SoundEngine engine;
    engine.prepare (rate(), 512);

    // The layer joins after half a second: it reads the loop where the shared position has got to.
    auto params = plainShadowParams();
    auto& layer = enableLayer (params, 0, glassRain, 5.0f);
    addLayerTuning (layer);
    layer.oct = -1;
    // The same settings with layer 0 off, used for the first half second.
    auto silentLayer = params;
    silentLayer.layers[0].on = false;

    auto left = heldSquare (seconds (1.5), 110.0, { { 0, 0.5f } }, rate());
    auto right = left;
    const auto joinAt = seconds (0.5);
    render (engine, silentLayer, left.data(), right.data(), joinAt);
    // This render continues on the same engine; the layer starts here, without a fresh start for
    // the loop position.
    render (engine, params, left.data() + joinAt, right.data() + joinAt, left.size() - joinAt);

    const auto& loop = engine.textureBank->loops[glassRain];
    const auto from = seconds (0.75), length = seconds (0.5);
    std::array<std::vector<float>, 2> expected;

    for (size_t c = 0; c < 2; ++c)
    {
        for (size_t j = from; j < from + length; ++j)
        {
            // The expected read position comes from the absolute sample index, so the position
            // must have kept running while the layer was off. At 96 kHz, j = 72000 maps to 72000 ×
            // 0.5 = 36000; the loop wraps after 144000 samples.
            const auto position = std::fmod ((double) j * 48000.0 / rate(), 144000.0);
            const auto k = (size_t) position;
            const auto t = (float) (position - (double) k);
            // Linear interpolation between neighbouring loop samples, wrapping to index 0 after
            // the last one.
            const auto a = loop[c][k], b = loop[c][(k + 1) % 144000];
            expected[c].push_back (a + (b - a) * t);
        }
    }

    EXPECT_GT (correlation (left.data() + from, expected[0].data(), length), 0.99);
    EXPECT_GT (correlation (right.data() + from, expected[1].data(), length), 0.99);
    // Shifted by 1000 samples the match must drop below 0.2, so the high correlation above comes
    // from exact alignment and not from a signal that resembles itself at any offset.
    EXPECT_LT (std::abs (correlation (left.data() + from + 1000, expected[0].data(), length - 1000)), 0.2);
}

// Names each instance after its rate, for example 48000.
INSTANTIATE_TEST_SUITE_P (Rates, SharedPlayback, ::testing::Values (48000.0, 96000.0),
                          [] (const auto& testInfo) { return std::to_string ((int) testInfo.param); });

TEST (SharedSynthPitch, SynthSoundsPlayTheClassicTrackersPitchMovedByWholeOctaves)
{
    struct Case { int oct; double factor; };
    // The factor is 2^oct: oct -3 gives 0.25 and oct 3 gives 4.
    const Case cases[] = { { -3, 0.25 }, { -1, 0.5 }, { 0, 1.0 }, { 1, 2.0 }, { 3, 4.0 } };
    constexpr int drawbarOrgan = 29;
    constexpr double inputHz = 196.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.oct);
        SoundEngine engine;
        engine.prepare (48000.0, 512);

        auto params = plainShadowParams();
        params.tightness = 5.0f;
        params.pitchMode = 2;          // the shared path always uses the classic tracker
        auto& layer = enableLayer (params, 0, drawbarOrgan, 10.0f);
        addLayerTuning (layer);
        // Tracking is switched off; the octave setting is still expected to apply.
        layer.track = false;
        layer.oct = c.oct;

        auto left = makeSine (inputHz, 0.5, 48000);
        auto right = left;
        render (engine, params, left.data(), right.data(), left.size());

        // The tracker must first find the 196 Hz input within 1%, or the pitch check below has no
        // reference.
        ASSERT_NEAR (engine.trackedHz, inputHz, inputHz * 0.01);
        const auto expectedHz = c.factor * engine.trackedHz;
        // Measures the stretch from sample 24000, searching within ±15% of the expected frequency.
        const auto playedHz = measureFrequency (left.data() + 24000, 24000, 48000.0, expectedHz * 0.85, expectedHz * 1.15);
        EXPECT_NEAR (playedHz / expectedHz, 1.0, 0.002) << "played " << playedHz << " Hz";
    }
}

TEST (SharedSynthPitch, PluckedStringIsTheSynthVoicesString)
{
    constexpr int pluckedString = 31;
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    auto params = plainShadowParams();
    params.layers[0].adsr = true;
    params.layers[0].sustain = 100.0f;
    enableLayer (params, 0, pluckedString);

    // The trigger comes before the tracker has heard the tone: the string is tuned to 220 Hz.
    const auto input = heldSquare (9600, 220.0, { { 4800, 0.5f } });
    auto left = input;
    const auto events = findLayerStarts (engine, params, input);

    ASSERT_EQ (events, std::vector<int> { 4800 });
    // 48000 / 220 = 218.2, so a 220 Hz string is 218 samples long.
    EXPECT_EQ (engine.voices[0].stringLength, 218);
    EXPECT_EQ (engine.voices[0].burstLength, 0);

    left = heldSquare (9600, 220.0, { { 0, 0.5f } });
    auto right = left;
    // A further block with the tone from its first sample must make the string audible above a
    // peak of 0.01.
    engine.process (left.data(), right.data(), (int) left.size(), params);
    auto peak = 0.0f;

    for (auto v : left)
        peak = std::max (peak, std::abs (v));

    EXPECT_GT (peak, 0.01f);
}
