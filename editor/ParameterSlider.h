#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

class EditorContext;

/** A slider of the window that can be bound to one parameter at a time.

    While bound, its component id is the parameter id. Each drag (a typed value, a double-click
    reset and the notches of one wheel turn count as drags) is one undo step; the attachment wraps
    it in a change gesture. A drag the window's closing interrupts still ends its change gesture
    and records its step.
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

    /** Wheel notches less than this many milliseconds apart join one undo step. */
    static constexpr juce::int64 wheelTurnGapMs = 500;

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    void dragStarted();
    void dragEnded();
    /** Ends the change gesture and the undo step of a drag that is still open. */
    void endOpenDrag();

    EditorContext& context;
    bool convertsToLayerMode;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    /** The parameter of the drag in progress; empty while none is. */
    juce::String draggedId;
    /** The event time of the wheel notch being handled, and of the last one that made a step. */
    std::optional<juce::int64> wheelNotchTime, lastWheelNotchTime;

    JUCE_DECLARE_NON_COPYABLE (ParameterSlider)
};
