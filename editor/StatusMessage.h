#pragma once

#include <juce_core/juce_core.h>

/** The footer's message: shown in place of the hint until its lifetime runs out.

    The lifetime is counted in units of two refresh ticks: one unit runs out at every tick whose
    new tick count is even.
*/
class StatusMessage
{
public:
    /** Replaces any message shown with `text` for `lifetime` units. */
    void show (const juce::String& text, int lifetime);

    /** Counts down after a refresh tick; `tickCount` is the tick count after that tick. */
    void countDown (int tickCount);

    bool isShowing() const noexcept                 { return countdown > 0; }
    const juce::String& getText() const noexcept    { return text; }
    int getCountdown() const noexcept               { return countdown; }

private:
    juce::String text;
    int countdown = 0;
};
