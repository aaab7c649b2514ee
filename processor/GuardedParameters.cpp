/*
 * Turns typed text into a parameter value only when the text begins with a finite number.
 */
#include "GuardedParameters.h"

std::optional<double> leadingFiniteNumber (const juce::String& text)
{
    auto start = text.trimStart();

    if (start.startsWithChar ('+') || start.startsWithChar ('-'))
        start = start.substring (1);

    const auto digitAt = [&start] (int index) { return juce::CharacterFunctions::isDigit (start[index]); };

    // getDoubleValue reads non-numeric text as 0, so a digit, or a point and then a digit, must
    // follow the sign: "-.5" passes, while "inf" and "abc" do not.
    if (! (digitAt (0) || (start[0] == '.' && digitAt (1))))
        return {};

    const auto value = text.trimStart().getDoubleValue();

    if (! std::isfinite (value))
        return {};

    return value;
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    if (const auto number = leadingFiniteNumber (text))
        return convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, *number));

    return convertTo0to1 (get());
}
