#include "ParameterSlider.h"
#include "EditorContext.h"

ParameterSlider::ParameterSlider (EditorContext& editorContext, UndoStep undoStep)
    : context (editorContext), convertsToLayerMode (undoStep == UndoStep::inLayerMode)
{
    onDragStart = [this] { dragStarted(); };
    onDragEnd = [this] { dragEnded(); };
}

ParameterSlider::~ParameterSlider()
{
    endOpenDrag();

    // The slider still reports the end of a drag from its own destructor, when this part is gone.
    onDragStart = nullptr;
    onDragEnd = nullptr;
    attachment.reset();
}

void ParameterSlider::makeRotary (int textBoxWidth)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (textBoxWidth != 0 ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox,
                     false, textBoxWidth, 16);
}

void ParameterSlider::makeLinear()
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::TextBoxRight, false, 64, 18);
}

void ParameterSlider::attach (const juce::String& id)
{
    endOpenDrag();
    attachment.reset();
    setComponentID (id);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (context.tree(), id, *this);
}

void ParameterSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The slider wraps each notch in a drag of its own; the notch's time decides whether that
    // drag continues the turn's undo step.
    wheelNotchTime = event.eventTime.toMilliseconds();
    juce::Slider::mouseWheelMove (event, wheel);
    wheelNotchTime.reset();
}

void ParameterSlider::dragStarted()
{
    const auto joinsTurn = wheelNotchTime.has_value() && lastWheelNotchTime.has_value()
                           && *wheelNotchTime >= *lastWheelNotchTime
                           && *wheelNotchTime - *lastWheelNotchTime < wheelTurnGapMs;
    draggedId = getComponentID();
    context.beginGestureStep (draggedId, convertsToLayerMode, joinsTurn);
}

void ParameterSlider::dragEnded()
{
    if (draggedId.isEmpty())
        return;

    context.endGestureStep (draggedId);
    draggedId.clear();
    lastWheelNotchTime = wheelNotchTime;
}

void ParameterSlider::endOpenDrag()
{
    if (draggedId.isEmpty())
        return;

    // The attachment began the host's change gesture at drag start; nothing else will end it now.
    if (auto* parameter = context.tree().getParameter (draggedId))
        parameter->endChangeGesture();

    context.endGestureStep (draggedId);
    draggedId.clear();
    lastWheelNotchTime.reset();
}
