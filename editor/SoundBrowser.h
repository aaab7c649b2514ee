#pragma once

#include "LayerSoundView.h"
#include "ParameterSlider.h"
#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <array>
#include <functional>
#include <memory>

class EditorContext;

/** The sound browser of the selected layer: the layer's sound with its waveform, category
    buttons, a grid of twelve sounds per page, the one-shot import row and the layer's tuning
    sliders.
*/
class SoundBrowser : public WindowOverlay
{
public:
    static constexpr int soundsPerPage = 12;
    static constexpr std::array<const char*, 6> categoryNames { "NATURE", "ANALOG", "MECH", "IMPACT", "PERC", "SYNTH" };
    /** The sound-table category each category button shows; the map is its own inverse. */
    static constexpr std::array<int, 6> categoryOrder { 0, 1, 2, 3, 5, 4 };

    explicit SoundBrowser (EditorContext& context);

    /** Asks for a one-shot file for the selected layer. */
    std::function<void()> onImportRequested;

    /** Binds the tuning controls to `layer` and shows the category page of its sound. */
    void bindLayer (int layer);
    /** Shows or hides the whole grid with its page. */
    void setGridShown (bool shown);
    /** Shows the sound buttons of the current category page, clamping the page. */
    void updateSoundGrid();
    /** Lights the sound the layer plays, enables USE USER while it is on or a one-shot exists
        and USER ROOT while the one-shot plays, and repaints the layer's waveform when its sound
        changed.
    */
    void refresh();

    int getCategory() const noexcept    { return soundCategory; }
    int getPage() const noexcept        { return soundPage; }
    int getPageCount() const noexcept   { return soundPageCount; }
    const LayerSoundView& getSoundView() const noexcept  { return soundView; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showCategory (int category);
    void stepPage (int direction);
    void chooseSound (int sound);

    EditorContext& context;
    LayerSoundView soundView;
    std::array<juce::TextButton, categoryNames.size()> categoryButtons;
    std::vector<std::unique_ptr<juce::TextButton>> soundButtons;
    juce::TextButton soundPrevButton { "<" }, soundNextButton { ">" }, importButton { "IMPORT ONE-SHOT" };
    ParameterToggle useUserButton, trackPitchButton;
    ParameterSlider levelSlider, transposeSlider, fineSlider, rootSlider;

    int soundCategory = 0;
    int soundPage = 0;
    int soundPageCount = 1;
    bool gridShown = true;
};
