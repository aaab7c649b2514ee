/*
 * Builds and draws the SETTINGS page: three pitch-mode buttons and seven parameter sliders on the
 * left, the live note, confidence bar and pitch-history graph on the right, and four buttons for
 * defaults, factory settings, the preset folder and tooltips. The constructor places every child
 * at a fixed position and wires clicks to the SettingsActions functions or to the page's own
 * folder and tooltip handlers. refresh repaints the live-note panel on every call but the tracking
 * panel only when the clamped pitchMode changes. paint then uses the clip region to redraw just
 * the panels that were invalidated.
 */
#include "SettingsPage.h"
#include "FiniteValues.h"

#include "ControlImages.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "NoteNames.h"
#include "PagePanel.h"
#include "PitchGraph.h"
#include "SettingsActions.h"
#include "TooltipSetting.h"

#include <cmath>

namespace
{
// The pitch-history background. paintPitchHistory also clips to it, so graph rows and labels stay
// clear of the caption below at y = 512.
const juce::Rectangle<float> graphArea { 580.0f, 190.0f, 508.0f, 320.0f };
// Repaint and clip regions: refresh invalidates these rectangles and paint tests them, so the
// tracking texts and the live readouts redraw separately.
const juce::Rectangle<int> trackingPanel { 16, 106, 540, 612 };
const juce::Rectangle<int> liveNotePanel { 564, 106, 540, 420 };

// One text per pitch mode, indexed by the mode after it has been clamped to 0..2.
const std::array<const char*, 3> modeExplanations {
    "CLASSIC: the 1.2 tracker. Old sessions open here so they sound exactly as before.",
    "GLIDE: free pitch - follows slides and vibrato. SMOOTHING sets how calmly.",
    "NOTES / SYNC: finds every note in the audio, holds it perfectly in tune (with the source's own tuning)\n"
    "and retriggers the layers on each new note, so they move in sync with the melody."
};

struct SliderCaption
{
    const char* text;
    // Indexed by pitch mode. True draws the caption in the full text colour; false dims it, which
    // marks a slider that this mode does not use.
    std::array<bool, 3> brightInMode;
};

// Same order as the slider rows in the constructor, so caption i sits beside slider i on the row
// at y = 254 + 36 * i.
const std::array<SliderCaption, 7> sliderCaptions { {
    { "NOTE HOLD",    { false, false, true } },
    { "NOTE GLIDE",   { false, false, true } },
    { "SMOOTHING",    { false, true, false } },
    { "SENSITIVITY",  { false, true, true } },
    { "LOWEST NOTE",  { false, true, true } },
    { "HIGHEST NOTE", { false, true, true } },
    { "MIDI BEND",    { true, true, true } },
} };
} // namespace

SettingsPage::SettingsPage (EditorContext& editorContext, const EditorHistories& editorHistories,
                            std::function<void (bool)> showTooltipsToUse)
    : context (editorContext), histories (editorHistories), showTooltips (std::move (showTooltipsToUse))
{
    // Three buttons bound to the "pitchMode" parameter, one per mode from left to right.
    pitchModeButtons.addTo (*this, { {
        { "CLASSIC", "The 1.2 tracker (old sessions open in this mode, so they sound as they did)", { 32, 150, 166, 34 } },
        { "GLIDE", "Free pitch: follows slides and vibrato, smoothed by SMOOTHING", { 204, 150, 166, 34 } },
        { "NOTES  /  SYNC", "Recognises the notes in the audio, holds each note perfectly in tune (with the source's own tuning) "
                            "and retriggers the layers on every new note", { 376, 150, 166, 34 } },
    } });

    struct SliderRow
    {
        ParameterSlider& slider;
        const char* id;
        const char* tooltip;
    };

    // Each row binds one slider to its parameter id. The order must match sliderCaptions, which
    // supplies the labels and how they dim in each mode.
    const std::array<SliderRow, 7> rows { {
        { pitchHoldSlider, "pitchHold", "NOTES mode: how far (cents) past the half-tone the input must move before a new note counts. Higher = vibrato and slides never jump notes." },
        { pitchGlideSlider, "pitchGlide", "NOTES mode: glide time from one detected note to the next. 0 = jump (tight sync)." },
        { pitchSmoothSlider, "pitchSmooth", "GLIDE mode: how slowly the layers follow pitch changes. 0 = instant." },
        { pitchSensSlider, "pitchSens", "How sure the tracker must be before it accepts a pitch. Lower = only clean notes, higher = also noisy / breathy notes." },
        { pitchLowSlider, "pitchLow", "Lowest note the tracker looks for. Raise it to stop octave-down errors on leads." },
        { pitchHighSlider, "pitchHigh", "Highest note the tracker looks for. Lower it to stop octave-up errors on basses." },
        { bendRangeSlider, "bendRange", "MIDI pitch-bend range in semitones (VST3 MIDI input)." },
    } };

    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = rows[i];
        row.slider.makeLinear();
        row.slider.attach (row.id);
        // Rows step 36 px down from y = 254, so the last slider (i = 6) sits at y = 470, level
        // with its caption drawn in paintModeTexts.
        row.slider.setBounds (170, 254 + 36 * (int) i, 368, 24);
        row.slider.setTooltip (row.tooltip);
        addAndMakeVisible (row.slider);
    }

    saveDefaultButton.setComponentID ("saveDefault");
    saveDefaultButton.setTooltip ("Pitch settings + theme become the start point of every new Velunder "
                                  "(saved on this computer, not in the project)");
    saveDefaultButton.setBounds (580, 560, 250, 30);
    saveDefaultButton.onClick = [this] { saveSettingsAsUserDefault (context); };

    factorySettingsButton.setComponentID ("factorySettings");
    factorySettingsButton.setBounds (838, 560, 250, 30);
    factorySettingsButton.onClick = [this] { restoreFactoryPitchSettings (context); };

    openFolderButton.setComponentID ("openPresetFolder");
    openFolderButton.setBounds (580, 598, 250, 30);
    openFolderButton.onClick = [this] { openPresetFolder(); };

    tooltipsButton.setComponentID ("tooltips");
    // A click flips the toggle before onClick runs, so switchTooltips reads the new state.
    tooltipsButton.setClickingTogglesState (true);
    tooltipsButton.getProperties().set ("status", true);
    // The stored choice sets the starting state without notification, so nothing is written back
    // to the settings file here.
    tooltipsButton.setToggleState (readTooltipsSetting (context.face.settingsFile()), juce::dontSendNotification);
    tooltipsButton.setBounds (838, 598, 250, 30);
    tooltipsButton.onClick = [this] { switchTooltips(); };

    for (auto* button : { &saveDefaultButton, &factorySettingsButton, &openFolderButton, &tooltipsButton })
        addAndMakeVisible (button);

    keepControlImages (*this);

    // Hands the stored choice to the window at once, so tooltips start in the saved state before
    // any click.
    if (showTooltips != nullptr)
        showTooltips (tooltipsButton.getToggleState());
}

//==============================================================================
void SettingsPage::openPresetFolder()
{
    // revealFolder defaults to showFolder but can be replaced or cleared; if it is null, the
    // button does nothing.
    if (revealFolder != nullptr)
        revealFolder (context.face.presetsFolder());
}

void SettingsPage::showFolder (const juce::File& folder)
{
    // The lambda is the failure path: it tells the status line that the folder could not be
    // opened.
    folderOpener.open (folder, [this] { context.status.show ("The presets folder could not be opened", 90); });
}

void SettingsPage::switchTooltips()
{
    // This is already the new state, because the button toggles itself when clicked.
    const auto on = tooltipsButton.getToggleState();

    if (showTooltips != nullptr)
        showTooltips (on);

    // Written after the window has been updated, so the next SettingsPage that is constructed
    // reads this choice back.
    writeTooltipsSetting (context.face.settingsFile(), on);
}

//==============================================================================
int SettingsPage::pitchMode() const
{
    // The float parameter value is truncated to int. Callers clamp it to 0..2 before using it as
    // an index.
    return (int) context.rawValue ("pitchMode");
}

void SettingsPage::refresh()
{
    pitchModeButtons.refresh();
    // The live readouts change between ticks, so their panel is repainted on every refresh.
    repaint (liveNotePanel);

    const auto mode = juce::jlimit (0, 2, pitchMode());

    // paintedMode starts at -1 and the clamped mode is never -1, so the first refresh always
    // repaints the tracking panel; after that, only a mode change does.
    if (mode != paintedMode)
    {
        paintedMode = mode;
        repaint (trackingPanel);
    }
}

juce::String SettingsPage::liveNoteText (int mode, int recognisedNote, float pitchHz)
{
    // In NOTES / SYNC mode with a recognised note, the name comes from JUCE's MIDI naming with
    // sharps, the octave shown and middle C as octave 4, so 61 reads "C#4". Otherwise the name is
    // derived from the tracked frequency.
    if (mode == 2 && recognisedNote >= 0)
        return juce::MidiMessage::getMidiNoteName (recognisedNote, true, true, 4);

    return noteNameFromHz (pitchHz);
}

juce::String SettingsPage::sourceTuningText (float cents)
{
    // Non-finite cents become 0, and the clamp keeps the int cast in range. The plus sign is added
    // only for offsets at or above 0. For example, 12.5 rounds to 12 and reads "SOURCE TUNING +12
    // ct", while -0.3 rounds to 0 and reads "SOURCE TUNING 0 ct" with no sign.
    const auto offset = juce::jlimit (-100000.0f, 100000.0f, finiteOrZero (cents));
    return "SOURCE TUNING " + juce::String (offset >= 0.0f ? "+" : "") + juce::String ((int) std::nearbyint (offset)) + " ct";
}

juce::String SettingsPage::frequencyText (float pitchHz)
{
    // Non-finite pitch reads "0.0 Hz"; 440.26 reads "440.3 Hz".
    return juce::String (finiteOrZero (pitchHz), 1) + " Hz";
}

juce::String SettingsPage::trackerStateText (int mode, float tuningOffsetCents)
{
    // Any mode from 2 upward shows the source tuning. Mode 1 reads FREE PITCH, and every other
    // value, negatives included, reads CLASSIC TRACKER.
    if (mode >= 2)
        return sourceTuningText (tuningOffsetCents);

    return mode == 1 ? "FREE PITCH" : "CLASSIC TRACKER";
}

//==============================================================================
void SettingsPage::paint (juce::Graphics& g)
{
    // Clamped again here because the mode indexes modeExplanations and brightInMode.
    const auto mode = juce::jlimit (0, 2, pitchMode());

    // Each panel is drawn only when the current repaint touches it, matching the separate repaint
    // calls in refresh.
    if (g.clipRegionIntersects (trackingPanel))
        paintModeTexts (g, mode);

    if (g.clipRegionIntersects (liveNotePanel))
    {
        paintLiveNote (g, mode);
        paintPitchHistory (g);
    }
}

void SettingsPage::paintUnchangingParts (juce::Graphics& g) const
{
    const auto& look = context.look;

    paintPagePanel (g, trackingPanel.toFloat(), look, "PITCH TRACKING");
    paintPagePanel (g, liveNotePanel.toFloat(), look, "LIVE NOTE DETECTION");
    // The third panel holds the four settings buttons placed in the constructor at y = 560 and y =
    // 598.
    paintPagePanel (g, { 564.0f, 534.0f, 540.0f, 184.0f }, look, "YOUR SETTINGS");

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.5f));
    g.drawFittedText ("Pitch drifting? Use NOTES / SYNC, raise NOTE HOLD, or narrow LOWEST / HIGHEST to the part's range.\n"
                      "Below the threshold (tails, reverb, bleed) the note is held - the layers never slide with noise.\n"
                      "These settings stay when you change presets. SAVE AS MY DEFAULT makes them the start of every new instance.",
                      32, 520, 508, 70, juce::Justification::topLeft, 4, 1.0f);

    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    g.drawText ("CONFIDENCE", 900, 136, 90, 20, juce::Justification::centredLeft, true);
    g.setColour (look.getOutlineColour());
    // The empty confidence track. paintLiveNote later fills part of it, at the same position and
    // up to the same 186 px width.
    g.fillRoundedRectangle (900.0f, 160.0f, 186.0f, 6.0f, 3.0f);

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    // The graph's dark background, which is the same rectangle paintPitchHistory clips to.
    g.fillRoundedRectangle (graphArea, 6.0f);

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f));
    g.drawText ("What the layers follow (last 4 s). Steps = notes, lines = slides.",
                580, 512, 508, 12, juce::Justification::centredLeft, true);

    g.setFont (fontcompat::makeFont (10.5f));
    g.drawFittedText ("Your presets: SAVE (top bar) stores them in Music / Orvane Audio / Velunder Presets; "
                      "they appear in the preset list under MY PRESETS.\n"
                      "Star a preset to add it to FAVOURITES.",
                      580, 640, 508, 66, juce::Justification::topLeft, 4, 1.0f);
}

void SettingsPage::paintModeTexts (juce::Graphics& g, int mode)
{
    const auto& look = context.look;

    g.setColour (look.getTextColour());
    g.setFont (fontcompat::makeFont (11.0f));
    // Up to three lines fit the 44 px box; the NOTES / SYNC text contains its own line break.
    g.drawFittedText (modeExplanations[(size_t) mode], 32, 192, 508, 44, juce::Justification::centredLeft, 3, 1.0f);

    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));

    for (size_t i = 0; i < sliderCaptions.size(); ++i)
    {
        const auto& caption = sliderCaptions[i];
        // A caption is bright only in the modes that use its slider. NOTE HOLD is bright only in
        // mode 2 and MIDI BEND in all three; the others dim to half alpha.
        g.setColour (caption.brightInMode[(size_t) mode] ? look.getTextColour() : look.getDimTextColour().withAlpha (0.5f));
        g.drawText (caption.text, 32, 254 + 36 * (int) i, 130, 24, juce::Justification::centredLeft, true);
    }
}

void SettingsPage::paintLiveNote (juce::Graphics& g, int mode)
{
    const auto& look = context.look;
    // One snapshot of the published readings feeds all four readouts, so they all describe the
    // same moment.
    const auto readings = context.face.readPublishedValues();

    g.setColour (look.getAccentColour());
    g.setFont (look.getDisplayFont (30.0f));
    g.drawText (liveNoteText (mode, readings.recognisedNote, readings.pitchHz), 580, 136, 160, 40,
                juce::Justification::centredLeft, true);

    g.setColour (look.getTextColour());
    g.setFont (fontcompat::makeFont (12.0f));
    g.drawText (frequencyText (readings.pitchHz), 740, 136, 120, 20, juce::Justification::centredLeft, true);

    g.setColour (look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    g.drawText (trackerStateText (mode, readings.tuningOffsetCents), 740, 156, 200, 20, juce::Justification::centredLeft, true);

    // Non-finite confidence draws an empty bar; a confidence of 0.5 fills 93 px of the 186 px
    // track.
    const auto confidence = juce::jlimit (0.0f, 1.0f, finiteOrZero (readings.pitchConfidence));
    g.setColour (look.getSecondaryTextColour());
    g.fillRoundedRectangle (900.0f, 160.0f, confidence * 186.0f, 6.0f, 3.0f);
}

void SettingsPage::paintPitchHistory (juce::Graphics& g)
{
    const auto& look = context.look;
    // The rows run from centre - noteRange to centre + noteRange, and pitchgraph maps each note to
    // a y position relative to this centre.
    const auto centre = pitchgraph::centreNote (histories.pitchNote);
    const auto right = pitchgraph::left + pitchgraph::width;

    // Twenty-five rows of a semitone are a little taller than the graph: keep the outer rows and
    // the line inside its background, and leave out a label that would be cut, rather than draw
    // over the caption below it.
    const auto graphBackground = graphArea.toNearestInt();
    // The saved state restores the clip region when the function returns, so the reduced clip does
    // not affect later drawing.
    juce::Graphics::ScopedSaveState insideTheGraph (g);
    g.reduceClipRegion (graphBackground);
    g.setFont (fontcompat::makeFont (9.0f));

    for (int note = centre - pitchgraph::noteRange; note <= centre + pitchgraph::noteRange; ++note)
    {
        if (pitchgraph::isBlackKey (note))
        {
            g.setColour (juce::Colours::black.withAlpha (0.22f));
            // Black-key rows get a dark band, one row high, starting at the row edge at note +
            // 0.5.
            g.fillRect (pitchgraph::left, pitchgraph::noteY ((float) note + 0.5f, centre), pitchgraph::width, 13.333333f);
        }

        // Draws a line on the edge between each C and the note below it (note - 0.5). With % on
        // negative notes, only exact multiples of 12 still give 0.
        if (note % 12 == 0)
        {
            g.setColour (look.getOutlineColour());
            g.drawHorizontalLine ((int) pitchgraph::noteY ((float) note - 0.5f, centre), pitchgraph::left, right);
        }
    }

    g.setColour (look.getDimTextColour());

    for (const auto& label : pitchgraph::labels (centre))
        if (graphBackground.contains (label.bounds))
            g.drawText (label.text, label.bounds, juce::Justification::centredLeft, true);

    juce::Path line;

    // A point that starts a line begins a new sub-path, so breaks in the history leave gaps
    // instead of joining across them. Each point also gets a 2 px dot whose alpha comes from the
    // point itself.
    for (const auto& point : pitchgraph::points (histories, centre))
    {
        if (point.startsLine)
            line.startNewSubPath (point.position);
        else
            line.lineTo (point.position);

        g.setColour (look.getSecondaryTextColour().withAlpha (point.dotAlpha));
        g.fillRect (point.position.x, point.position.y - 1.0f, 2.0f, 2.0f);
    }

    g.setColour (look.getAccentColour());
    // The whole line is stroked once, after all the dots, so it is drawn on top of them.
    g.strokePath (line, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
