#pragma once

#include <juce_core/juce_core.h>

/** `value` with `decimals` decimal places. A value that rounds to zero reads "0.0", never "-0.0". */
juce::String decimalText (float value, int decimals);
