#include "SettleParameters.h"

#include <cmath>

namespace
{
/** A continuous value may come back from the round trip through its range a few float steps away;
    that is no difference, and setting it would rewrite the stored value.
*/
constexpr float continuousTolerance = 1.0e-5f;
} // namespace

void settleParametersOnTreeValues (juce::AudioProcessorValueTreeState& tree)
{
    for (auto* parameter : tree.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto* plain = ranged != nullptr ? tree.getRawParameterValue (ranged->getParameterID()) : nullptr;

        if (plain == nullptr)
            continue;

        const auto settled = ranged->convertTo0to1 (plain->load());
        const auto tolerance = ranged->isDiscrete() ? 0.0f : continuousTolerance;

        if (std::abs (ranged->getValue() - settled) > tolerance)
            ranged->setValueNotifyingHost (settled);
    }
}
