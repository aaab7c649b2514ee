#include "ShadowPanel.h"
#include "EditorContext.h"

ShadowPanel::ShadowPanel (EditorContext& editorContext)
    : context (editorContext),
      shadowKnob (context, ParameterSlider::UndoStep::plain)
{
    shadowKnob.makeRotary (0);
    shadowKnob.attach ("shadow");
    addAndMakeVisible (shadowKnob);

    const std::array<const char*, 3> names { "VELVET", "CRISP", "HAZE" };

    for (size_t i = 0; i < characterButtons.size(); ++i)
    {
        auto& button = characterButtons[i];
        button.setButtonText (names[i]);
        button.setComponentID ("character" + juce::String ((int) i));
        button.onClick = [this, i] { chooseCharacter ((int) i); };
        addAndMakeVisible (button);
    }
}

void ShadowPanel::refresh()
{
    const int character = (int) context.rawValue (context.layerId (LayerParameter::character));

    for (size_t i = 0; i < characterButtons.size(); ++i)
        characterButtons[i].setToggleState ((int) i == character, juce::dontSendNotification);
}

void ShadowPanel::chooseCharacter (int character)
{
    context.beginUndoStep();
    context.setParameterValue (context.layerId (LayerParameter::character), (float) character);
}

void ShadowPanel::resized()
{
    shadowKnob.setBounds (466, 142, 224, 224);

    for (size_t i = 0; i < characterButtons.size(); ++i)
        characterButtons[i].setBounds (442 + 90 * (int) i, 448, 84, 28);
}
