// Real-time factors of the whole audio callback (seconds of audio per second of one core) at
// 48 kHz stereo over a 30 s drum loop, for the costly configurations a user can reach, and the
// number of heap allocations the callback made in each (must be 0).
#include "DemoLoop.h"
#include "SoundTable.h"
#include "VelunderProcessor.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<long> allocationCount { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        allocationCount.fetch_add (1, std::memory_order_relaxed);
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete (void* memory) noexcept                { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept   { std::free (memory); }

namespace
{
constexpr double sampleRate = 48000.0;

struct Scenario
{
    const char* name;
    std::function<void (VelunderProcessor&)> configure;
    bool midiEvery10ms = false;
};

void set (VelunderProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::AudioBuffer<float> drumLoop (double seconds)
{
    const auto loop = makeDemoLoop();
    juce::AudioBuffer<float> audio (2, (int) (seconds * sampleRate));
    for (int start = 0; start < audio.getNumSamples(); start += loop.getNumSamples())
        for (int c = 0; c < 2; ++c)
            audio.copyFrom (c, start, loop, c, 0, juce::jmin (loop.getNumSamples(), audio.getNumSamples() - start));
    return audio;
}

struct Result
{
    double realTimeFactor;
    long allocations;
};

Result run (const Scenario& scenario, const juce::AudioBuffer<float>& input, int blockSize)
{
    VelunderProcessor processor;
    scenario.configure (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    constexpr int midiSpacing = (int) (sampleRate / 100.0);
    int note = 0;

    allocationCount = 0;
    countingAllocations = true;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, input, c, start, blockSize);

        midi.clear();
        if (scenario.midiEvery10ms)
            for (int position = (midiSpacing - start % midiSpacing) % midiSpacing; position < blockSize; position += midiSpacing)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + note % 24), position);
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + ++note % 24, (juce::uint8) 100), position);
            }

        processor.processBlock (block, midi);
    }

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    countingAllocations = false;
    return { input.getNumSamples() / sampleRate / seconds, allocationCount.load() };
}

void configureDefault (VelunderProcessor&) {}

/** The three synth sounds that cost the most to render, measured rather than guessed. */
std::array<int, 3> costliestSynthSounds()
{
    const auto input = drumLoop (2.0);
    std::vector<std::pair<double, int>> costs;

    for (int sound = 0; sound < numSounds; ++sound)
    {
        if (! soundTable[(size_t) sound].synth)
            continue;

        const Scenario single { "", [sound] (VelunderProcessor& p) {
            set (p, "l1tex", (float) sound);
            set (p, "l1track", 1.0f);
            set (p, "l2on", 0.0f);
            set (p, "l3on", 0.0f);
        } };
        costs.push_back ({ 1.0 / run (single, input, 512).realTimeFactor, sound });
    }

    std::sort (costs.rbegin(), costs.rend());
    return { costs[0].second, costs[1].second, costs[2].second };
}
} // namespace

/** With an argument, runs only the scenarios whose name contains it (handy under a profiler). */
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::String only = argc > 1 ? argv[1] : "";
    const auto selected = [&only] (const char* name) { return juce::String (name).contains (only); };
    const auto input = drumLoop (30.0);
    const auto synths = selected ("synth") ? costliestSynthSounds() : std::array<int, 3> { 0, 0, 0 };

    const Scenario scenarios[] = {
        { "default program", configureDefault },
        { "three synth layers (costliest types) tracking the input", [synths] (VelunderProcessor& p) {
            for (int layer = 1; layer <= 3; ++layer)
            {
                const auto prefix = "l" + juce::String (layer);
                set (p, prefix + "on", 1.0f);
                set (p, prefix + "tex", (float) synths[(size_t) layer - 1]);
                set (p, prefix + "track", 1.0f);
                set (p, prefix + "adsr", 1.0f);
            }
            set (p, "pitchMode", 2.0f);
        } },
        { "three one-shot layers, every shaping stage on", [] (VelunderProcessor& p) {
            const int sounds[] = { 16, 40, 90 };
            for (int layer = 1; layer <= 3; ++layer)
            {
                const auto prefix = "l" + juce::String (layer);
                set (p, prefix + "on", 1.0f);
                set (p, prefix + "tex", (float) sounds[layer - 1]);
                set (p, prefix + "adsr", 1.0f);
                set (p, prefix + "pitchLock", 80.0f);
                set (p, prefix + "distance", 70.0f);
                set (p, prefix + "width", 180.0f);
                set (p, prefix + "low", 4.0f);
                set (p, prefix + "mid", -3.0f);
                set (p, prefix + "high", 5.0f);
                set (p, prefix + "character", 2.0f);
            }
            for (const auto* id : { "satOn", "compOn", "clipOn", "limitOn", "gainMatch" })
                set (p, id, 1.0f);
            set (p, "pitchMode", 1.0f);
        } },
        { "shared path", [] (VelunderProcessor& p) {
            set (p, "layerMode", 0.0f);
            set (p, "l2on", 1.0f);
            set (p, "l3on", 1.0f);
            set (p, "compOn", 1.0f);
            set (p, "clipOn", 1.0f);
        } },
        { "default program, MIDI note change every 10 ms", configureDefault, true },
    };

    if (selected ("synth"))
        std::printf ("costliest synth sounds: %s, %s, %s\n", soundTable[(size_t) synths[0]].displayName,
                     soundTable[(size_t) synths[1]].displayName, soundTable[(size_t) synths[2]].displayName);

    for (const auto& scenario : scenarios)
        if (selected (scenario.name))
            for (const auto blockSize : { 64, 512 })
            {
                const auto result = run (scenario, input, blockSize);
                std::printf ("%-58s block %3d: %6.1fx real time (%.2f %% of a core), %ld allocations\n", scenario.name,
                             blockSize, result.realTimeFactor, 100.0 / result.realTimeFactor, result.allocations);
            }

    return 0;
}
