// Prints how long the first and a second plug-in instance take to construct: the first renders
// the shared sound bank, the second only shares it (what a host pays per extra instance).
#include "VelunderProcessor.h"

#include <cstdio>

namespace
{
double constructMilliseconds (std::unique_ptr<VelunderProcessor>& slot)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    slot = std::make_unique<VelunderProcessor>();
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    std::unique_ptr<VelunderProcessor> first, second;
    const auto firstMs = constructMilliseconds (first);

    auto best = 1.0e9;
    for (int i = 0; i < 5; ++i)
    {
        second.reset();
        best = juce::jmin (best, constructMilliseconds (second));
    }

    std::printf ("first processor construction (renders the bank): %.1f ms\n", firstMs);
    std::printf ("second processor construction (bank already built): %.2f ms\n", best);
    return 0;
}
