#pragma once

#include "PageServices.h"
#include "StaticLayerCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The SETTINGS page: the pitch-tracking mode and its settings, the live note and its recent
    history, and the buttons for the per-user defaults, the factory pitch settings, the preset
    folder and the tooltips.

    Covers the whole window; its controls stand at window coordinates and empty space lets
    clicks through.
*/
class SettingsPage : public juce::Component
{
public:
    explicit SettingsPage (const PageServices& services);

    /** Lights the pitch-mode button of the current "pitchMode"; once per full timer tick. */
    void refresh();

    void paint (juce::Graphics&) override;

    /** The live note, frequency, tracker state and confidence, for the current readings. */
    static juce::String liveNoteText (int pitchMode, int recognisedNote, float pitchHz);
    /** "SOURCE TUNING +12 ct": the offset rounded to a whole cent, ties to even. */
    static juce::String sourceTuningText (float cents);
    /** The tracker state line of a pitch mode (clamped to 0..2). */
    static juce::String trackerStateText (int pitchMode, float tuningOffsetCents);

private:
    void saveDefaults();
    void restoreFactorySettings();
    void openPresetFolder();
    void switchTooltips();

    void paintStaticParts (juce::Graphics&);
    void paintModeTexts (juce::Graphics&, int mode);
    void paintLiveNote (juce::Graphics&, int mode);
    void paintPitchHistory (juce::Graphics&);
    int pitchMode() const;

    PageServices services;

    std::array<juce::TextButton, 3> pitchModeButtons;
    juce::Slider pitchHoldSlider, pitchGlideSlider, pitchSmoothSlider, pitchSensSlider,
                 pitchLowSlider, pitchHighSlider, bendRangeSlider;
    juce::TextButton saveDefaultButton { "SAVE AS MY DEFAULT" }, factorySettingsButton { "FACTORY SETTINGS" },
                     openFolderButton { "OPEN PRESET FOLDER" }, tooltipsButton { "TOOLTIPS" };

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;

    StaticLayerCache staticLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPage)
};
