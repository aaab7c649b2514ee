#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class EditorContext;

/** A slider of the window that can be bound to one parameter at a time.

    While bound, its component id is the parameter id. Its drag start opens the undo step of the
    gesture; the attachment wraps the drag in a change gesture.
*/
class ParameterSlider : public juce::Slider
{
public:
    enum class UndoStep { plain, inLayerMode };

    ParameterSlider (EditorContext& context, UndoStep undoStep);
    ~ParameterSlider() override;

    /** Rotary with vertical drag; a value box below `textBoxWidth` wide, or none for 0. */
    void makeRotary (int textBoxWidth);
    /** Linear horizontal with a 64 by 18 value box on the right. */
    void makeLinear();

    /** Binds the slider to parameter `id`, replacing any earlier binding. */
    void attach (const juce::String& id);

private:
    EditorContext& context;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (ParameterSlider)
};
