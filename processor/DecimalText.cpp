#include "DecimalText.h"

juce::String decimalText (float value, int decimals)
{
    const juce::String text (value, decimals);

    // The sign of a small negative value survives the rounding that takes its digits away.
    if (text.startsWithChar ('-') && ! text.containsAnyOf ("123456789"))
        return text.substring (1);

    return text;
}
