#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class EditorContext;

/** The grip over the IN meter's threshold marker: dragging it sideways sets "threshold" to the
    level under the mouse, as one undo step inside one change gesture.
*/
class ThresholdHandle : public juce::Component
{
public:
    explicit ThresholdHandle (EditorContext& context);
    /** Ends the change gesture and records the undo step of a drag the window's closing interrupted. */
    ~ThresholdHandle() override;

    /** The grip's area in the window. */
    static const juce::Rectangle<int> windowArea;

    /** The threshold in dB for a window x: -60 dB at x 800, 0 dB 290 pixels to the right, held
        within the parameter's -60..-6 dB.
    */
    static float thresholdForX (float windowX);

    bool isDragging() const noexcept   { return dragging; }

    /** Called when a drag starts or ends. */
    std::function<void()> onDragChanged;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    juce::RangedAudioParameter* thresholdParameter() const;
    void setThresholdFrom (const juce::MouseEvent& event);
    void setDragging (bool shouldDrag);
    void endDrag();

    static constexpr const char* thresholdId = "threshold";

    EditorContext& context;
    bool dragging = false;
};
