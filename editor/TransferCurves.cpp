/*
 * Evaluates static gain curves and samples any curve into 121 points inside a plot's inner area,
 * mapping the input range across and the output range bottom to top.
 */
#include "TransferCurves.h"
#include "FiniteValues.h"

#include <cmath>

float driveGain (float driveDb)
{
    // Example: 6 dB gives 10^0.3, about 2.0, while -100 dB and below give exactly 0.
    return driveDb > -100.0f ? std::pow (10.0f, driveDb * 0.05f) : 0.0f;
}

float saturationCurve (float x, float gain, int mode, float mix)
{
    const auto g = gain;
    float y;

    // Tape and soft are scaled so an input of 1 gives 1 at any gain. Tube shifts its input by 0.2
    // and subtracts tanh(0.2g), which keeps 0 at 0 and makes the curve asymmetric.
    if (mode == 1)
        y = (g * x / (std::abs (g * x) + 1.0f)) * (g + 1.0f) / g;
    else if (mode == 2)
        y = (std::tanh (g * (x + 0.2f)) - std::tanh (0.2f * g)) / std::tanh (g);
    else
        y = std::tanh (g * x) / std::tanh (g);

    return x + (y - x) * mix;
}

float compressorCurve (float inputDb, float thresholdDb, float ratio)
{
    return inputDb < thresholdDb ? inputDb : thresholdDb + (inputDb - thresholdDb) / ratio;
}

float clipperCurve (float x, float gain)
{
    const auto v = gain * x;
    // a is the level relative to the 0.95 ceiling, so inputs up to 0.7 of it (0.665) pass
    // unchanged.
    const auto a = std::abs (v) / 0.95f;

    if (a <= 0.7f)
        return v;

    // tanh stays below 1, so the magnitude stays below (0.7 + 0.3) × 0.95 and keeps the sign of v.
    return std::copysign ((0.7f + 0.3f * std::tanh ((a - 0.7f) / 0.3f)) * 0.95f, v);
}

juce::Rectangle<float> plotInnerArea (juce::Rectangle<float> plotArea)
{
    return { plotArea.getX() + 8.0f, plotArea.getY() + 8.0f,
             std::max (plotArea.getWidth() - 16.0f, 0.0f), std::max (plotArea.getHeight() - 16.0f, 0.0f) };
}

std::array<juce::Point<float>, transferCurvePoints> transferCurve (const std::function<float (float)>& curve,
                                                                   float inputMin, float inputMax,
                                                                   float outputMin, float outputMax,
                                                                   juce::Rectangle<float> plotArea)
{
    const auto inner = plotInnerArea (plotArea);
    const auto x0 = inner.getX();
    const auto w = inner.getWidth();
    const auto h = inner.getHeight();
    const auto bottom = inner.getBottom();
    const auto last = (float) (transferCurvePoints - 1);

    std::array<juce::Point<float>, transferCurvePoints> points;

    for (int i = 0; i < transferCurvePoints; ++i)
    {
        const auto u = inputMin + (inputMax - inputMin) * (float) i / last;
        auto v = curve (u);
        v = juce::jlimit (outputMin, outputMax, finiteOrZero (v));

        // Example: with outputs -1..1, a value of 0 lands halfway up the inner area.
        points[(size_t) i] = { x0 + w * (float) i / last, bottom - (v - outputMin) * h / (outputMax - outputMin) };
    }

    return points;
}
