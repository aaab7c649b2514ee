#pragma once

#include "EditorHistories.h"
#include "FolderOpener.h"
#include "ModeButtons.h"
#include "ParameterSlider.h"
#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <functional>

class EditorContext;

/** The SETTINGS page: the pitch-tracking mode and its settings, the live note and its recent
    history, and the buttons for the per-user defaults, the factory pitch settings, the preset
    folder and the tooltips.
*/
class SettingsPage : public WindowOverlay
{
public:
    /** `showTooltips` lets the window's tooltips appear (true) or keeps them away (false); the
        page calls it with the stored choice at once and again at every TOOLTIPS click.
    */
    SettingsPage (EditorContext& context, const EditorHistories& histories, std::function<void (bool on)> showTooltips);

    /** Lights the pitch-mode button of the current "pitchMode" and repaints the live note and
        its history, and the mode's texts when the mode changed; once per full timer tick.
    */
    void refresh();

    /** The panels and the texts that change only with the theme; the window keeps them in its
        background picture, under the page.
    */
    void paintUnchangingParts (juce::Graphics&) const;

    void paint (juce::Graphics&) override;

    /** Creates a folder and shows it in the system's file browser (OPEN PRESET FOLDER). */
    std::function<void (const juce::File& folder)> revealFolder = [this] (const juce::File& folder) { showFolder (folder); };

    /** The live note, frequency, tracker state and confidence, for the current readings. */
    static juce::String liveNoteText (int pitchMode, int recognisedNote, float pitchHz);
    /** "SOURCE TUNING +12 ct": the offset rounded to a whole cent, ties to even. */
    static juce::String sourceTuningText (float cents);
    /** The live frequency readout: one decimal + " Hz"; a pitch that is not finite reads 0.0 Hz. */
    static juce::String frequencyText (float pitchHz);
    /** The tracker state line of a pitch mode (clamped to 0..2). */
    static juce::String trackerStateText (int pitchMode, float tuningOffsetCents);

private:
    FolderOpener folderOpener;

    void openPresetFolder();
    /** Shows a folder with the file browser, or says in the footer that it could not. */
    void showFolder (const juce::File& folder);
    void switchTooltips();

    void paintModeTexts (juce::Graphics&, int mode);
    void paintLiveNote (juce::Graphics&, int mode);
    void paintPitchHistory (juce::Graphics&);
    int pitchMode() const;

    EditorContext& context;
    const EditorHistories& histories;
    std::function<void (bool)> showTooltips;
    int paintedMode = -1;

    using Slider = ParameterSlider;

    ModeButtons pitchModeButtons { context, "pitchMode" };
    Slider pitchHoldSlider { context, Slider::UndoStep::plain },
           pitchGlideSlider { context, Slider::UndoStep::plain },
           pitchSmoothSlider { context, Slider::UndoStep::plain },
           pitchSensSlider { context, Slider::UndoStep::plain },
           pitchLowSlider { context, Slider::UndoStep::plain },
           pitchHighSlider { context, Slider::UndoStep::plain },
           bendRangeSlider { context, Slider::UndoStep::plain };
    juce::TextButton saveDefaultButton { "SAVE AS MY DEFAULT" }, factorySettingsButton { "FACTORY SETTINGS" },
                     openFolderButton { "OPEN PRESET FOLDER" }, tooltipsButton { "TOOLTIPS" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPage)
};
