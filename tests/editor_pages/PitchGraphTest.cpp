/*
 * Tests the pitch graph helpers and the settings page texts. centreNote picks the note the graph
 * centres on from the pitch history, labels places the C and G note names around that centre, and
 * points turns the history into line points with breaks and dot alphas. The graph tests pass
 * centreNote's result straight into labels and points, as the page would. The last two tests cover
 * the static text helpers of SettingsPage for source tuning, tracker state and the live note.
 */
#include <NoteNames.h>
#include <PitchGraph.h>
#include <SettingsPage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (PitchGraph, AnEmptyHistoryCentresOnA3AndLabelsTheCsAndGs)
{
    EditorHistories empty;
    const auto centre = pitchgraph::centreNote (empty.pitchNote);
    // A default EditorHistories holds no usable pitch, so the centre falls back to 57, which is A3
    // when 60 is C4.
    ASSERT_EQ (centre, 57);

    const auto labels = pitchgraph::labels (centre);
    ASSERT_EQ (labels.size(), 4u);

    // Labels run from the highest note down. Rows are 40/3 px per semitone around y 350, and each
    // 12 px box is centred on its row: C4 is 3 semitones above 57, so its row is at 350 - 40 = 310
    // and its box top at 304.
    const struct { const char* text; int y; } expected[] { { "G4", 210 }, { "C4", 304 }, { "G3", 370 }, { "C3", 464 } };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        EXPECT_EQ (labels[i].text, expected[i].text);
        EXPECT_EQ (labels[i].bounds, juce::Rectangle<int> (584, expected[i].y, 30, 12)) << expected[i].text;
    }

    // With no usable entry, points returns nothing rather than a flat line.
    EXPECT_TRUE (pitchgraph::points (empty, centre).empty()) << "no line without pitch";
}

TEST (PitchGraph, LabelsOfNotesOutsideTheMidiRangeAreEmpty)
{
    const auto labels = pitchgraph::labels (0);
    ASSERT_EQ (labels.size(), 4u);
    EXPECT_EQ (labels[2].text, "C-1");
    // Notes below 0 get an empty label, but isBlackKey still takes their pitch class correctly, so
    // -11 counts as a C#.
    EXPECT_EQ (labels[3].text, "") << "C-2 would be note -12";
    EXPECT_TRUE (pitchgraph::isBlackKey (-11)) << "C#-2 is black";
    EXPECT_FALSE (pitchgraph::isBlackKey (-12));
    EXPECT_TRUE (pitchgraph::isBlackKey (61));
    EXPECT_FALSE (pitchgraph::isBlackKey (64));
}

TEST (PitchGraph, CentreIsTheRoundedMeanOfTheNotesHeard)
{
    EditorHistories histories;
    histories.pitchNote[0] = 60.0f;
    histories.pitchNote[1] = 61.0f;
    histories.pitchNote[2] = notANumber;
    histories.pitchNote[3] = std::numeric_limits<float>::infinity();
    histories.pitchNote[4] = -3.0f;

    // Only finite, non-negative notes enter the mean. If -3 counted, the mean of 60, 61 and -3
    // would round to 39 instead of 61.
    EXPECT_EQ (pitchgraph::centreNote (histories.pitchNote), 61) << "60.5 rounds away from zero";
}

TEST (PitchGraph, AHeldNoteIsOneHorizontalLineAtTheCentre)
{
    EditorHistories histories;
    histories.pitchNote.fill (64.0f);
    // Moving the ring's write position must not change the result while every entry holds the same
    // note.
    histories.nextIndex = 17;

    const auto points = pitchgraph::points (histories, pitchgraph::centreNote (histories.pitchNote));
    // One point per history entry, spread from x 614 to 614 + 468 = 1082. The 239 gaps between 240
    // points give a step of 468 / 239.
    ASSERT_EQ (points.size(), 240u);
    EXPECT_TRUE (points.front().startsLine);

    for (size_t k = 0; k < points.size(); ++k)
    {
        ASSERT_FLOAT_EQ (points[k].position.y, 350.0f);
        ASSERT_FLOAT_EQ (points[k].position.x, 614.0f + (float) k * 468.0f / 239.0f);
        ASSERT_EQ (points[k].startsLine, k == 0);
    }
}

TEST (PitchGraph, FarJumpsAndBadEntriesBreakTheLine)
{
    EditorHistories histories;
    histories.pitchNote.fill (60.0f);
    histories.pitchNote[100] = 80.0f;
    histories.pitchNote[150] = notANumber;
    histories.pitchNote[200] = 0.0f;

    const auto points = pitchgraph::points (histories, 60);
    // Each of the three marked entries yields no point and splits the run, leaving 240 - 3 = 237
    // points in four separate lines.
    ASSERT_EQ (points.size(), 237u);

    int lines = 0;

    for (const auto& point : points)
    {
        lines += point.startsLine ? 1 : 0;
        ASSERT_TRUE (std::isfinite (point.position.y));
    }

    EXPECT_EQ (lines, 4);
}

TEST (PitchGraph, DotAlphaFollowsConfidenceWithinOpaqueAndClear)
{
    EditorHistories histories;
    histories.pitchNote.fill (60.0f);
    histories.confidence[0] = 0.5f;
    histories.confidence[1] = 2.0f;
    histories.confidence[2] = -1.0f;
    histories.confidence[3] = notANumber;

    const auto points = pitchgraph::points (histories, 60);
    // Confidence 0.5 gives alpha 0.4, values above 1 clamp to opaque, and values below 0 clamp to
    // clear. A NaN confidence gives 0.15 rather than either end.
    EXPECT_FLOAT_EQ (points[0].dotAlpha, 0.4f);
    EXPECT_FLOAT_EQ (points[1].dotAlpha, 1.0f);
    EXPECT_FLOAT_EQ (points[2].dotAlpha, 0.0f);
    EXPECT_FLOAT_EQ (points[3].dotAlpha, 0.15f);
}

TEST (SettingsTexts, SourceTuningRoundsToWholeCentsTiesToEven)
{
    // Only an exact zero gets a plus sign. A negative value that rounds to zero shows "0" without
    // a sign, 2.5 rounds to even (2), and NaN reads as +0.
    EXPECT_EQ (SettingsPage::sourceTuningText (0.0f), "SOURCE TUNING +0 ct");
    EXPECT_EQ (SettingsPage::sourceTuningText (-0.4f), "SOURCE TUNING 0 ct");
    EXPECT_EQ (SettingsPage::sourceTuningText (12.4f), "SOURCE TUNING +12 ct");
    EXPECT_EQ (SettingsPage::sourceTuningText (-7.0f), "SOURCE TUNING -7 ct");
    EXPECT_EQ (SettingsPage::sourceTuningText (2.5f), "SOURCE TUNING +2 ct");
    EXPECT_EQ (SettingsPage::sourceTuningText (notANumber), "SOURCE TUNING +0 ct");
}

TEST (SettingsTexts, TrackerStateAndLiveNoteFollowTheMode)
{
    // Modes 0 and 1 show fixed names, and only mode 2 shows the tuning in cents.
    EXPECT_EQ (SettingsPage::trackerStateText (0, 5.0f), "CLASSIC TRACKER");
    EXPECT_EQ (SettingsPage::trackerStateText (1, 5.0f), "FREE PITCH");
    EXPECT_EQ (SettingsPage::trackerStateText (2, 5.0f), "SOURCE TUNING +5 ct");

    // The note number is used only in mode 2 and when it is not negative. Otherwise the name comes
    // from the frequency.
    EXPECT_EQ (SettingsPage::liveNoteText (2, 64, 440.0f), "E4");
    EXPECT_EQ (SettingsPage::liveNoteText (2, -1, 440.0f), noteNameFromHz (440.0f));
    EXPECT_EQ (SettingsPage::liveNoteText (0, 64, 440.0f), noteNameFromHz (440.0f));
}
