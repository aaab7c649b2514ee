#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <optional>
#include <type_traits>

/** A copy of `range` whose legal value for a NaN is `current()`, the parameter's present value.

    JUCE's parameters turn a normalised value into their own through their range, and a NaN passes
    every clamp there (each comparison with it is false); hosts can send one (broken automation or
    sessions). Snapped to the present value, a NaN changes nothing: not the value the engine and the
    stored state read, nor what an attached control shows when the host's NaN reaches it.
*/
template <typename CurrentValue>
juce::NormalisableRange<float> rangeKeepingValueForNaN (const juce::NormalisableRange<float>& range,
                                                       CurrentValue current)
{
    juce::NormalisableRange<float> guarded {
        range.start, range.end,
        [range] (float, float, float proportion) { return range.convertFrom0to1 (proportion); },
        [range] (float, float, float value) { return range.convertTo0to1 (value); },
        [range, current] (float, float, float value) { return std::isnan (value) ? current() : range.snapToLegalValue (value); }
    };
    guarded.interval = range.interval;
    guarded.skew = range.skew;
    guarded.symmetricSkew = range.symmetricSkew;
    return guarded;
}

/** A JUCE parameter (float, int or choice) that keeps its value when handed a NaN. Values outside
    0..1 are clamped by JUCE already. */
template <typename Base>
class NaNRefusingParameter : public Base
{
public:
    template <typename... Arguments>
    explicit NaNRefusingParameter (Arguments&&... arguments)
        : Base (std::forward<Arguments> (arguments)...),
          guardedRange (rangeKeepingValueForNaN (Base::getNormalisableRange(), [this] { return presentValue(); }))
    {
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return guardedRange; }

private:
    float presentValue() const
    {
        if constexpr (std::is_same_v<Base, juce::AudioParameterChoice>)
            return (float) this->getIndex();
        else
            return (float) this->get();
    }

    juce::NormalisableRange<float> guardedRange;
};

/** A continuous parameter: refuses a NaN, and typed text that does not start with a finite number
    ("nan", "inf", "", "abc") leaves it as it is, in the window's value boxes and in a host's own
    typed-value field alike. A number with a unit ("50 %", "-12 dB", "2.5 ms") is read as before. */
class FloatParameter final : public NaNRefusingParameter<juce::AudioParameterFloat>
{
public:
    using NaNRefusingParameter::NaNRefusingParameter;

private:
    float getValueForText (const juce::String& text) const override;
};

/** A switch: any normalised value reads as exactly 0 or 1, a NaN as off. JUCE's switch stores the
    host's value as it comes, so without this a NaN or 1.5 would be reported and stored as such. */
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    using AudioParameterBool::AudioParameterBool;

private:
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};

/** The number `text` starts with (after blanks; a sign, digits, a point, an exponent), or nothing
    when it starts with none or the number is not finite. */
std::optional<double> leadingFiniteNumber (const juce::String& text);
