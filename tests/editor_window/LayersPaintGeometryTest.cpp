/*
 * Pure geometry tests for the LAYERS page drawings, with no window. They check the meters'
 * decibel-to-fraction mapping and the threshold marker's x position. They check the envelope
 * outline's points on a square-root time axis and the level bar's rectangle, including
 * out-of-range and non-finite inputs. They also check the pitch and tuning readout texts. Sounds
 * are picked from the sound table by property, so the tests do not depend on fixed indices apart
 * from sound 24.
 */
#include "EnvelopeView.h"
#include "LevelMeters.h"
#include "Readouts.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// The numbers behind the LAYERS page's live drawings: meter fractions, the marker's place, the
// envelope's outline and level bar, and the pitch and tuning texts.

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// One point per path element, taken from its x1/y1, which for line and move elements is the
// element's end point.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator i (path); i.next();)
        points.emplace_back (i.x1, i.y1);

    return points;
}

// Returns the index of the first sound that matches, or -1; callers assert it is not -1 before
// using it.
int firstSoundWhere (bool (*matches) (const SoundInfo&))
{
    for (int i = 0; i < numSounds; ++i)
        if (matches (soundTable[(size_t) i]))
            return i;

    return -1;
}
} // namespace

TEST (LevelMeterScale, LevelsMapLinearlyInDecibelsFromMinus60To0)
{
    // Level 0.1 is -20 dB, which lies 40 dB above the -60 dB floor, so its fraction is 40/60.
    // Levels of 0.001 (-60 dB) and below, and any non-finite or non-positive level, give 0.
    const std::pair<float, float> cases[] {
        { 1.0f, 1.0f }, { 0.1f, 40.0f / 60.0f }, { 0.001f, 0.0f }, { 1.0e-5f, 0.0f },
        { 0.0f, 0.0f }, { -1.0f, 0.0f }, { notANumber, 0.0f }, { infinity, 0.0f }, { -infinity, 0.0f },
    };

    for (const auto& [level, fraction] : cases)
        EXPECT_NEAR (LevelMeters::levelFraction (level), fraction, 1.0e-5f) << level;

    // 2.0 is about +6 dB, so the fraction is about 66/60; clamping is left to the drawing.
    EXPECT_GT (LevelMeters::levelFraction (2.0f), 1.0f) << "the drawing holds it at a full meter";
}

TEST (LevelMeterScale, TheMarkerSitsAtTheThresholdsPlaceOnTheTrack)
{
    // The track runs from x 800 to 1090, 290 pixels for 60 dB. -30 dB is halfway: 800 + 145 = 945.
    EXPECT_FLOAT_EQ (LevelMeters::markerX (-60.0f), 800.0f);
    EXPECT_FLOAT_EQ (LevelMeters::markerX (-30.0f), 945.0f);
    EXPECT_FLOAT_EQ (LevelMeters::markerX (0.0f), 1090.0f);
}

TEST (EnvelopeDrawing, TheOutlineSpansTheDrawingWithASquareRootTimeAxis)
{
    EnvelopeView::Shape shape;
    shape.attackMs = 16.0f;     // sqrt 4
    shape.decayMs = 64.0f;      // sqrt 8
    shape.sustainPercent = 50.0f;
    shape.releaseMs = 36.0f;    // sqrt 6; with the plateau of 8 the total is 26

    const auto points = pointsOf (EnvelopeView::makePath (shape));
    // The time axis is square-rooted: attack 4, decay 8, plateau 8 and release 6 make 26 units,
    // spread over x 684 to 1080, which is 396 pixels.
    const auto x = [] (float u) { return 684.0f + u * 396.0f / 26.0f; };
    // The base is at y 624 and the peak at 564, 60 pixels up; 50% sustain sits at 594. The decay
    // ends at unit 4+8 = 12 and the plateau at 12+8 = 20.
    const std::vector<juce::Point<float>> expected { { 684.0f, 624.0f }, { x (4.0f), 564.0f }, { x (12.0f), 594.0f },
                                                     { x (20.0f), 594.0f }, { 1080.0f, 624.0f } };

    ASSERT_EQ (points.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (points[i].x, expected[i].x, 1.0e-3f) << i;
        EXPECT_NEAR (points[i].y, expected[i].y, 1.0e-3f) << i;
    }
}

TEST (EnvelopeDrawing, ZeroTimesStillEndAtTheRightEdge)
{
    // Only sustain is set; the test relies on the shape's other times defaulting to zero.
    EnvelopeView::Shape shape;
    shape.sustainPercent = 100.0f;
    const auto points = pointsOf (EnvelopeView::makePath (shape));

    ASSERT_EQ (points.size(), 5u);
    EXPECT_FLOAT_EQ (points.front().x, 684.0f);
    // With zero attack, the peak point stays at the left edge, and full sustain keeps the third
    // point at the peak height.
    EXPECT_FLOAT_EQ (points[1].x, 684.0f);
    EXPECT_FLOAT_EQ (points[2].y, 564.0f);
    EXPECT_FLOAT_EQ (points.back().x, 1080.0f);
}

TEST (EnvelopeDrawing, TheLevelBarRisesFromTheBaseAndIgnoresNonsense)
{
    // The bar is 3 wide at x 1084, with its base at y 624 and 60 pixels at full level. Levels
    // above 1 are clamped to full. Zero, negative, NaN and infinite levels all give the minimum
    // 1-pixel bar.
    const std::pair<float, juce::Rectangle<float>> cases[] {
        { 1.0f, { 1084.0f, 564.0f, 3.0f, 60.0f } },
        { 0.5f, { 1084.0f, 594.0f, 3.0f, 30.0f } },
        { 0.0f, { 1084.0f, 624.0f, 3.0f, 1.0f } },
        { 3.0f, { 1084.0f, 564.0f, 3.0f, 60.0f } },
        { -2.0f, { 1084.0f, 624.0f, 3.0f, 1.0f } },
        { notANumber, { 1084.0f, 624.0f, 3.0f, 1.0f } },
        { infinity, { 1084.0f, 624.0f, 3.0f, 1.0f } },
    };

    for (const auto& [level, bar] : cases)
        EXPECT_EQ (EnvelopeView::levelBar (level), bar) << level;
}

TEST (PitchReadout, NamesTheNoteAndFrequencyAndMarksMidi)
{
    EXPECT_EQ (pitchReadoutText (220.0f, false), "A3   220.0 Hz");
    EXPECT_EQ (pitchReadoutText (440.0f, true), "A4   440.0 Hz   MIDI");
    // A NaN frequency is shown as C-1 and 0.0 Hz rather than failing.
    EXPECT_EQ (pitchReadoutText (notANumber, false), "C-1   0.0 Hz");
}

TEST (TuningReadout, ShowsWhatTheLayerPlays)
{
    // Sound 24 is excluded because it is tested on its own below; the assertion after these checks
    // that it is a synth.
    const int synth = firstSoundWhere ([] (const SoundInfo& s) { return s.synth && &s != &soundTable[24]; });
    const int unpitched = firstSoundWhere ([] (const SoundInfo& s) { return ! s.synth && s.rootNote < 0; });
    const int pitched = firstSoundWhere ([] (const SoundInfo& s) { return ! s.synth && s.rootNote == 72; });
    ASSERT_GE (synth, 0);
    ASSERT_GE (unpitched, 0);
    ASSERT_GE (pitched, 0);
    ASSERT_TRUE (soundTable[24].synth);

    struct Case
    {
        const char* name;
        LayerTuning tuning;
        const char* pitch;
        const char* source;
    };

    // Builds a LayerTuning in field order, turning the booleans into 1 or 0. Root defaults to 60
    // and transpose, fine and octave to 0.
    const auto tuning = [] (int tex, bool user, bool track, float root = 60.0f, float transpose = 0.0f, float fine = 0.0f, float oct = 0.0f)
    {
        return LayerTuning { (float) tex, user ? 1.0f : 0.0f, track ? 1.0f : 0.0f, root, transpose, fine, oct };
    };

    // The pitched sound has root 72, which gives C5. Adding transpose +2 and octave -1 gives 72 +
    // 2 - 12 = 62, which is D4. Tracking uses the 164.81 Hz input (E3); sound 24 sounds an octave
    // below in each case unless it is a user layer.
    const Case cases[] {
        { "synth plays C4", tuning (synth, false, false), "C4   261.6 Hz", "LAYER 2 / ORIGINAL ROOT" },
        { "sub sine an octave lower", tuning (24, false, false), "C3   130.8 Hz", "LAYER 2 / ORIGINAL ROOT" },
        { "sound's own root", tuning (pitched, false, false), "C5   523.3 Hz", "LAYER 2 / ORIGINAL ROOT" },
        { "transpose, octave and fine", tuning (pitched, false, false, 60.0f, 2.0f, 0.0f, -1.0f), "D4   293.7 Hz", "LAYER 2 / ORIGINAL ROOT" },
        { "unpitched", tuning (unpitched, false, false), "UNPITCHED", "LAYER 2 / ORIGINAL ROOT" },
        { "unpitched tracking", tuning (unpitched, false, true), "UNPITCHED", "LAYER 2 / INPUT PITCH" },
        { "synth tracking", tuning (synth, false, true), "E3   164.8 Hz", "LAYER 2 / INPUT PITCH" },
        { "sub sine tracking", tuning (24, false, true), "E2   82.4 Hz", "LAYER 2 / INPUT PITCH" },
        { "user root", tuning (unpitched, true, false, 69.7f), "A4   440.0 Hz", "LAYER 2 / ORIGINAL ROOT" },
        { "user sub sine keeps its octave", tuning (24, true, false, 60.0f), "C4   261.6 Hz", "LAYER 2 / ORIGINAL ROOT" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Layer index 1 is labelled LAYER 2. The input pitch passed here is what the tracking
        // cases follow.
        const auto readout = tuningReadout (1, c.tuning, 164.81f);
        EXPECT_EQ (readout.pitch, c.pitch);
        EXPECT_EQ (readout.source, c.source);
    }
}
