#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

/** A linear parameter ramp over a fixed number of samples.

    Unlike JUCE 7's SmoothedValue, a new target that equals the current one to within float
    precision leaves a running ramp alone, so a parameter that is re-sent every block with the
    same value never restarts its glide.
*/
class LinearRamp
{
public:
    /** Sets the ramp length in samples and jumps to the current target. */
    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    void setTargetValue (float value) noexcept
    {
        if (approximatelyEqual (value, target))
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }

        target = value;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    float getCurrentValue() const noexcept   { return current; }
    float getTargetValue() const noexcept    { return target; }
    bool isSmoothing() const noexcept        { return countdown > 0; }
    int getStepsToTarget() const noexcept    { return stepsToTarget; }

private:
    static bool approximatelyEqual (float a, float b) noexcept
    {
        const auto difference = std::abs (a - b);
        return difference < std::numeric_limits<float>::min()
            || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
