// Real-time factors of the whole audio callback (seconds of audio per second of one core) at
// 48 kHz stereo over a 30 s drum loop, for the costly configurations a user can reach, and the
// number of heap allocations the callback made in each (must be 0).
#include "AllocationCounter.h"
#include "DemoLoop.h"
#include "ParameterLayout.h"
#include "SoundTable.h"
#include "VelunderProcessor.h"

#include <cstdio>
#include <optional>

namespace
{
constexpr double sampleRate = 48000.0;

// Describes one configuration to measure: configure runs on a fresh processor before it is
// prepared, and midiEvery10ms adds a note change every 480 samples.
struct Scenario
{
    const char* name;
    std::function<void (VelunderProcessor&)> configure;
    bool midiEvery10ms = false;
};

// Takes the value in the parameter's real units and converts it to the normalised 0..1 range that
// setValueNotifyingHost expects, and an unknown id trips the assertion in debug builds.
void set (VelunderProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void set (VelunderProcessor& processor, GlobalParameter parameter, float value)
{
    set (processor, parameterId (parameter), value);
}

// Tiles the demo loop end to end until the buffer is full and cuts the last copy short, so 30 s at
// 48 kHz is 1,440,000 samples.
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

// Each run builds a new processor, so no state carries over from the previous scenario or block
// size.
Result run (const Scenario& scenario, const juce::AudioBuffer<float>& input, int blockSize)
{
    VelunderProcessor processor;
    scenario.configure (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // Reserving room before counting starts keeps the note events added in the loop from
    // allocating inside the measured region.
    midi.ensureSize (4096);
    // 48000 / 100 gives 480 samples between note changes.
    constexpr int midiSpacing = (int) (sampleRate / 100.0);
    int note = 0;

    // The counter is emplaced just before timing starts and reset right after its count is read,
    // so only the block loop's allocations are counted, not the setup.
    std::optional<ScopedAllocationCount> allocations;
    allocations.emplace();
    const auto started = juce::Time::getMillisecondCounterHiRes();

    // A trailing part shorter than one block is never processed.
    for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, input, c, start, blockSize);

        midi.clear();
        // The first position is the offset of the next multiple of 480 at or after start: for
        // start 512, 512 % 480 = 32, so events land at 448 (sample 960 overall), and for start 0
        // they land at 0.
        if (scenario.midiEvery10ms)
            for (int position = (midiSpacing - start % midiSpacing) % midiSpacing; position < blockSize; position += midiSpacing)
            {
                // Each change turns off the current note and turns on the next, cycling through
                // notes 48 to 71. The prefix increment runs before the modulo, so note 0 turned
                // off at 48 is followed by note 1 turned on at 49.
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + note % 24), position);
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + ++note % 24, (juce::uint8) 100), position);
            }

        processor.processBlock (block, midi);
    }

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    const auto count = allocations->allocations();
    allocations.reset();
    // Seconds of audio processed per second of wall time, where anything above 1 is faster than
    // real time.
    return { input.getNumSamples() / sampleRate / seconds, count };
}

void configureDefault (VelunderProcessor&) {}

/** The three synth sounds that cost the most to render, measured rather than guessed. */
std::array<int, 3> costliestSynthSounds()
{
    // A 2 s input keeps the measurement of each sound short.
    const auto input = drumLoop (2.0);
    std::vector<std::pair<double, int>> costs;

    for (int sound = 0; sound < numSounds; ++sound)
    {
        if (! soundTable[(size_t) sound].synth)
            continue;

        // Each candidate plays alone, with layer 0 taking the sound and tracking the input while
        // layers 1 and 2 are switched off.
        const Scenario single { "", [sound] (VelunderProcessor& p)
                                {
                                    set (p, parameterId (0, LayerParameter::tex), (float) sound);
                                    set (p, parameterId (0, LayerParameter::track), 1.0f);
                                    set (p, parameterId (1, LayerParameter::on), 0.0f);
                                    set (p, parameterId (2, LayerParameter::on), 0.0f);
                                } };
        // The cost is the inverse of the real-time factor, so a slower sound gets a larger number.
        costs.push_back ({ 1.0 / run (single, input, 512).realTimeFactor, sound });
    }

    // Sorting through reverse iterators puts the costliest sound first, and at least three synth
    // sounds must exist for the three reads below.
    std::sort (costs.rbegin(), costs.rend());
    return { costs[0].second, costs[1].second, costs[2].second };
}
} // namespace

/** With an argument, runs only the scenarios whose name contains it (handy under a profiler). */
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    // With no argument the filter is empty, and every name contains the empty string, so every
    // scenario runs.
    const juce::String only = argc > 1 ? argv[1] : "";
    const auto selected = [&only] (const char* name)
    { return juce::String (name).contains (only); };
    const auto input = drumLoop (30.0);
    // The costliest sounds are measured only when the filter is empty or part of the text "synth";
    // otherwise the array holds sound 0 three times.
    const auto synths = selected ("synth") ? costliestSynthSounds() : std::array<int, 3> { 0, 0, 0 };

    const Scenario scenarios[] = {
        { "default program", configureDefault },
        { "three synth layers (costliest types) tracking the input", [synths] (VelunderProcessor& p)
          {
              // Every layer is switched on with its own costly sound, tracking the input, with the
              // envelope on.
              for (int layer = 0; layer < numLayers; ++layer)
              {
                  set (p, parameterId (layer, LayerParameter::on), 1.0f);
                  set (p, parameterId (layer, LayerParameter::tex), (float) synths[(size_t) layer]);
                  set (p, parameterId (layer, LayerParameter::track), 1.0f);
                  set (p, parameterId (layer, LayerParameter::adsr), 1.0f);
              }
              set (p, GlobalParameter::pitchMode, 2.0f);
          } },
        { "three one-shot layers, every shaping stage on", [] (VelunderProcessor& p)
          {
              const int sounds[] = { 16, 40, 90 };
              for (int layer = 0; layer < numLayers; ++layer)
              {
                  const auto setLayer = [&] (LayerParameter parameter, float value)
                  { set (p, parameterId (layer, parameter), value); };
                  setLayer (LayerParameter::on, 1.0f);
                  setLayer (LayerParameter::tex, (float) sounds[layer]);
                  setLayer (LayerParameter::adsr, 1.0f);
                  setLayer (LayerParameter::pitchLock, 80.0f);
                  setLayer (LayerParameter::distance, 70.0f);
                  setLayer (LayerParameter::width, 180.0f);
                  setLayer (LayerParameter::low, 4.0f);
                  setLayer (LayerParameter::mid, -3.0f);
                  setLayer (LayerParameter::high, 5.0f);
                  setLayer (LayerParameter::character, 2.0f);
              }
              // Every listed global stage is switched on with the value 1.
              for (auto parameter : { GlobalParameter::satOn, GlobalParameter::compOn, GlobalParameter::clipOn,
                                      GlobalParameter::limitOn, GlobalParameter::gainMatch })
                  set (p, parameter, 1.0f);
              set (p, GlobalParameter::pitchMode, 1.0f);
          } },
        { "shared path", [] (VelunderProcessor& p)
          {
              set (p, GlobalParameter::layerMode, 0.0f);
              set (p, parameterId (1, LayerParameter::on), 1.0f);
              set (p, parameterId (2, LayerParameter::on), 1.0f);
              set (p, GlobalParameter::compOn, 1.0f);
              set (p, GlobalParameter::clipOn, 1.0f);
          } },
        { "default program, MIDI note change every 10 ms", configureDefault, true },
    };

    if (selected ("synth"))
        std::printf ("costliest synth sounds: %s, %s, %s\n", soundTable[(size_t) synths[0]].displayName,
                     soundTable[(size_t) synths[1]].displayName, soundTable[(size_t) synths[2]].displayName);

    // Each selected scenario is measured at a small and a large block size.
    for (const auto& scenario : scenarios)
        if (selected (scenario.name))
            for (const auto blockSize : { 64, 512 })
            {
                const auto result = run (scenario, input, blockSize);
                // The percentage of a core is 100 divided by the real-time factor, so 20x real
                // time uses 5 %.
                std::printf ("%-58s block %3d: %6.1fx real time (%.2f %% of a core), %ld allocations\n", scenario.name,
                             blockSize, result.realTimeFactor, 100.0 / result.realTimeFactor, result.allocations);
            }

    return 0;
}
