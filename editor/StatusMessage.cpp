/*
 * show sets a countdown that countDown lowers once per two ticks, stopping at zero.
 */
#include "StatusMessage.h"

void StatusMessage::show (const juce::String& newText, int lifetime)
{
    text = newText;
    countdown = lifetime;
}

void StatusMessage::countDown (int tickCount)
{
    if (countdown > 0 && tickCount % 2 == 0)
        --countdown;
}
