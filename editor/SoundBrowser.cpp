/*
 * Lets the user pick the selected layer's sound from the sound table, one category and one page of
 * buttons at a time, and edit that layer's level, tuning, root, TRACK PITCH and USE USER
 * parameters. bindLayer attaches the controls to a layer's parameter ids and opens the grid on the
 * page that holds the layer's current sound. updateSoundGrid positions, shows and hides the sound
 * buttons and keeps the category toggles, paging buttons and caption in step with soundCategory
 * and soundPage. refresh lights the sound that is playing, and chooseSound writes a new sound
 * within one undo step.
 */
#include "SoundBrowser.h"
#include "EditorContext.h"
#include "FontCompat.h"
#include "LayerPlayback.h"
#include "NoteNames.h"
#include "SoundTable.h"
#include "VlLook.h"

namespace
{
// Maps a sound to its position in categoryOrder, which is also its category button index. A
// category that is missing from that order falls back to button 0.
int categoryButtonOf (int sound)
{
    const auto category = soundTable[(size_t) clampSoundIndex (sound)].category;

    for (size_t i = 0; i < SoundBrowser::categoryOrder.size(); ++i)
        if (SoundBrowser::categoryOrder[i] == category)
            return (int) i;

    return 0;
}

const juce::Rectangle<int> pageCaptionArea { 58, 406, 316, 24 };

/** How many table entries before `sound` share its category. */
int positionInCategory (int sound)
{
    // Indexes the table without clamping, so the sound index must already be valid; bindLayer
    // passes a clamped index.
    const auto category = soundTable[(size_t) sound].category;
    int position = 0;

    for (int j = 0; j < sound; ++j)
        if (soundTable[(size_t) j].category == category)
            ++position;

    return position;
}
} // namespace

SoundBrowser::SoundBrowser (EditorContext& editorContext)
    : context (editorContext),
      soundView (editorContext),
      useUserButton (context, "USE USER", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode),
      trackPitchButton (context, "TRACK PITCH", ParameterToggle::Style::status, ParameterToggle::UndoStep::inLayerMode),
      levelSlider (context, ParameterSlider::UndoStep::inLayerMode),
      transposeSlider (context, ParameterSlider::UndoStep::inLayerMode),
      fineSlider (context, ParameterSlider::UndoStep::inLayerMode),
      rootSlider (context, ParameterSlider::UndoStep::inLayerMode)
{
    addAndMakeVisible (soundView);

    for (auto* slider : { &levelSlider, &transposeSlider, &fineSlider, &rootSlider })
    {
        slider->makeLinear();
        addAndMakeVisible (*slider);
    }

    transposeSlider.setTooltip ("Selected layer: coarse tuning in semitones, for synth, foley and user one-shots.");
    fineSlider.setTooltip ("Selected layer: fine tuning in cents (100 cents = 1 semitone).");
    rootSlider.setTooltip ("Set the original note of your imported one-shot. Used by Track Pitch; C4 is the default, not a detected note.");

    trackPitchButton.setTooltip ("On: follow the input note. Off: synths play C4; tonal foley/user samples keep their original root. Transpose + Fine apply in either mode.");
    addAndMakeVisible (trackPitchButton);
    addAndMakeVisible (useUserButton);

    // One button per table entry, each added hidden; updateSoundGrid decides which ones are
    // visible.
    for (int j = 0; j < numSounds; ++j)
    {
        const auto& sound = soundTable[(size_t) j];
        const juce::String name (sound.displayName);
        const auto label = soundPitchLabel (j);

        auto button = std::make_unique<juce::TextButton> (name + "\n" + label);
        button->setComponentID ("sound" + juce::String (j));
        button->setTooltip (name + "  /  " + label);
        button->onClick = [this, j] { chooseSound (j); };
        addChildComponent (*button);
        soundButtons.push_back (std::move (button));
    }

    for (size_t i = 0; i < categoryButtons.size(); ++i)
    {
        auto& button = categoryButtons[i];
        button.setButtonText (categoryNames[i]);
        button.setComponentID ("category" + juce::String ((int) i));
        button.onClick = [this, i] { showCategory ((int) i); };
        addAndMakeVisible (button);
    }

    soundPrevButton.setComponentID ("soundPrev");
    soundNextButton.setComponentID ("soundNext");
    importButton.setComponentID ("importOneShot");
    soundPrevButton.onClick = [this] { stepPage (-1); };
    soundNextButton.onClick = [this] { stepPage (1); };
    importButton.onClick = [this] { if (onImportRequested) onImportRequested(); };

    for (auto* button : { &soundPrevButton, &soundNextButton, &importButton })
        addAndMakeVisible (*button);
}

void SoundBrowser::bindLayer (int layer)
{
    levelSlider.attach (parameterId (layer, LayerParameter::level));
    transposeSlider.attach (parameterId (layer, LayerParameter::transpose));
    fineSlider.attach (parameterId (layer, LayerParameter::fine));
    rootSlider.attach (parameterId (layer, LayerParameter::root));
    // Root values are shown and parsed as note names; updateText redraws the current value with
    // the new formatter.
    rootSlider.textFromValueFunction = [] (double value) { return rootNoteText (value); };
    rootSlider.valueFromTextFunction = [] (const juce::String& text) { return parseNoteName (text); };
    rootSlider.updateText();
    trackPitchButton.attach (parameterId (layer, LayerParameter::track));
    useUserButton.attach (parameterId (layer, LayerParameter::user));

    // The layer's sound picks the category and page the grid opens on, so the current sound is on
    // screen after switching layers.
    const int sound = clampSoundIndex ((int) context.rawValue (parameterId (layer, LayerParameter::tex)));
    soundCategory = categoryButtonOf (sound);
    soundPage = positionInCategory (sound) / soundsPerPage;
    updateSoundGrid();
    soundView.refresh();
}

void SoundBrowser::setGridShown (bool shown)
{
    gridShown = shown;
    updateSoundGrid();
}

void SoundBrowser::updateSoundGrid()
{
    const int category = categoryOrder[(size_t) soundCategory];
    int count = 0;

    for (const auto& sound : soundTable)
        if (sound.category == category)
            ++count;

    // Rounds up to whole pages, with a minimum of one, so an empty category still shows "1 / 1".
    soundPageCount = std::max (1, (count + soundsPerPage - 1) / soundsPerPage);
    // Keeps soundPage within 0..soundPageCount - 1 after a category change or a page carried over
    // from bindLayer.
    soundPage = soundPage < 0 ? 0 : std::min (soundPage, soundPageCount - 1);

    int k = 0;

    for (int j = 0; j < numSounds; ++j)
    {
        auto& button = *soundButtons[(size_t) j];

        if (soundTable[(size_t) j].category != category)
        {
            button.setVisible (false);
            continue;
        }

        // k counts the sounds of this category in table order, and r is that count measured from
        // the current page's first slot. With three buttons per row, r = 7 lands at column 1, row
        // 2: x = 28 + 127 = 155, y = 278 + 62 = 340.
        const int r = k++ - soundsPerPage * soundPage;
        // While the grid is hidden, every sound button is hidden, whatever the page.
        const bool shown = gridShown && r >= 0 && r < soundsPerPage;

        if (shown)
            button.setBounds (28 + 127 * (r % 3), 278 + 31 * (r / 3), 122, 28);

        button.setVisible (shown);
    }

    soundPrevButton.setEnabled (soundPage > 0);
    soundNextButton.setEnabled (soundPage + 1 < soundPageCount);

    for (size_t i = 0; i < categoryButtons.size(); ++i)
        categoryButtons[i].setToggleState ((int) i == soundCategory, juce::dontSendNotification);

    // The page number and the category in the caption may have changed.
    repaint (pageCaptionArea);
}

void SoundBrowser::refresh()
{
    const int layer = context.selectedLayer;
    const int tex = (int) context.rawValue (context.layerId (LayerParameter::tex));
    const bool usesUser = context.rawValue (context.layerId (LayerParameter::user)) > 0.5f;
    const bool playsOneShot = playsUserOneShot (context, layer);

    // The lit sound is the one the layer plays: its built-in sound unless its one-shot plays.
    for (int j = 0; j < numSounds; ++j)
        soundButtons[(size_t) j]->setToggleState (j == tex && ! playsOneShot, juce::dontSendNotification);

    // Switched on without a one-shot (by the host, or a one-shot refused on restore), USE USER
    // must still switch off.
    useUserButton.setEnabled (usesUser || context.face.hasUserSample (layer));
    // Only a playing one-shot uses the root note, so the slider is disabled otherwise.
    rootSlider.setEnabled (playsOneShot);
    soundView.refresh();
}

void SoundBrowser::paint (juce::Graphics& g)
{
    if (! g.clipRegionIntersects (pageCaptionArea))
        return;

    g.setColour (context.look.getDimTextColour());
    g.setFont (fontcompat::makeFont (10.0f, juce::Font::bold));
    // For example, page index 1 of 3 reads "2 / 3   -   " followed by the category name.
    g.drawText (juce::String (soundPage + 1) + " / " + juce::String (soundPageCount) + "   -   " + categoryNames[(size_t) soundCategory],
                pageCaptionArea, juce::Justification::centred);
}

void SoundBrowser::showCategory (int category)
{
    soundCategory = category;
    // A new category starts on its first page.
    soundPage = 0;
    updateSoundGrid();
}

void SoundBrowser::stepPage (int direction)
{
    // Clamped, so repeated clicks past either end stay on the first or last page.
    soundPage = juce::jlimit (0, soundPageCount - 1, soundPage + direction);
    updateSoundGrid();
}

void SoundBrowser::chooseSound (int sound)
{
    // The conversion and the four parameter writes below are all made while this undo step object
    // is alive.
    const EditorContext::UndoStep step (context);
    context.face.convertToLayerMode();
    context.setParameterValue (context.layerId (LayerParameter::tex), (float) sound);
    context.setParameterValue (context.layerId (LayerParameter::on), 1.0f);
    // Choosing a built-in sound switches USE USER off and switches the layer on.
    context.setParameterValue (context.layerId (LayerParameter::user), 0.0f);
    // Synth sounds follow the input pitch; all other sounds start with TRACK PITCH off.
    context.setParameterValue (context.layerId (LayerParameter::track), soundTable[(size_t) sound].synth ? 1.0f : 0.0f);
}

void SoundBrowser::resized()
{
    for (size_t i = 0; i < categoryButtons.size(); ++i)
        categoryButtons[i].setBounds (28 + 63 * (int) i, 246, 60, 24);

    soundPrevButton.setBounds (28, 406, 26, 24);
    soundNextButton.setBounds (378, 406, 26, 24);
    importButton.setBounds (28, 438, 124, 26);
    useUserButton.setBounds (158, 438, 110, 26);
    trackPitchButton.setBounds (274, 438, 130, 26);
    levelSlider.setBounds (72, 473, 128, 20);
    transposeSlider.setBounds (274, 473, 130, 20);
    fineSlider.setBounds (72, 498, 128, 20);
    rootSlider.setBounds (274, 498, 130, 20);
    // Sound button bounds are set in updateSoundGrid, not above, so it runs after every resize.
    updateSoundGrid();
}
