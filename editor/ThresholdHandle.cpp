#include "ThresholdHandle.h"
#include "EditorContext.h"
#include "LevelMeters.h"

const juce::Rectangle<int> ThresholdHandle::windowArea { 796, 204, 298, 26 };

ThresholdHandle::ThresholdHandle (EditorContext& editorContext)
    : context (editorContext)
{
    setComponentID ("thresholdHandle");
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    setBounds (windowArea);
}

ThresholdHandle::~ThresholdHandle()
{
    if (dragging)
        endDrag();
}

float ThresholdHandle::thresholdForX (float windowX)
{
    // The inverse of the marker's place, so the marker stays under the mouse.
    const auto db = (windowX - LevelMeters::trackX) * LevelMeters::spanDb / LevelMeters::trackWidth - LevelMeters::spanDb;
    return db < -60.0f ? -60.0f : std::min (db, -6.0f);
}

juce::RangedAudioParameter* ThresholdHandle::thresholdParameter() const
{
    return context.tree().getParameter (thresholdId);
}

void ThresholdHandle::mouseDown (const juce::MouseEvent& event)
{
    // A second press while dragging (another finger or button) continues the drag it joins.
    if (! dragging)
    {
        context.beginGestureStep (thresholdId, false);

        if (auto* parameter = thresholdParameter())
            parameter->beginChangeGesture();

        setDragging (true);
    }

    setThresholdFrom (event);
}

void ThresholdHandle::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging)
        setThresholdFrom (event);
}

void ThresholdHandle::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    setDragging (false);
    endDrag();
}

void ThresholdHandle::endDrag()
{
    if (auto* parameter = thresholdParameter())
        parameter->endChangeGesture();

    context.endGestureStep (thresholdId);
}

void ThresholdHandle::setThresholdFrom (const juce::MouseEvent& event)
{
    // The grip's parent covers the window from its origin: its position is the window position.
    if (auto* parameter = thresholdParameter())
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (thresholdForX ((float) (getX() + event.x))));
}

void ThresholdHandle::setDragging (bool shouldDrag)
{
    dragging = shouldDrag;

    if (onDragChanged)
        onDragChanged();
}
