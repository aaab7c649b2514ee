/*
 * The plug-in's processor. Its parameter tree records no undo itself; the user's edits go to
 * editHistory, which reads and restores the preset identity through two lambdas. Construction
 * loads factory preset 1 and then the per-user defaults. The reported latency follows the
 * look-ahead limiter: limitOn changes only raise a flag, and a timer on the message thread applies
 * it. The bypass path delays audio by the same reported latency.
 */
#include "VelunderProcessor.h"

#include "FactoryPresets.h"
#include "ParameterLayout.h"
#include "StateKeys.h"
#include "VelunderEditor.h"

#include <cmath>

namespace
{
constexpr int latencyPollIntervalMs = 50;

/** The look-ahead limiter's delay at a sample rate (0 or less counts as 48000). */
int lookAheadLatency (double sampleRate)
{
    // Example: 48000 Hz gives 240 samples, 44100 Hz gives ceil(220.5) = 221.
    const auto fs = sampleRate > 0.0 ? sampleRate : 48000.0;
    return juce::jmax (1, (int) std::ceil (fs * 0.005));
}
} // namespace

VelunderProcessor::VelunderProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      // The tree records nothing itself: the user's edits go into editHistory, and nothing else
      // (host automation, MIDI, restores) belongs in UNDO.
      apvts (*this, nullptr, StateKeys::stateType, createLayout()),
      editHistory (*this, { [this] { return readPresetIdentity(); },
                            [this] (const PresetIdentity& identity) { restorePresetIdentity (identity); } })
{
    // Runs before the presets load and the timer starts, which lead to updateLatency reading
    // globalParamValues.
    cacheParameterValues();

    // The user defaults are applied over factory preset 1, so only their stored values differ from
    // it.
    loadFactoryPreset (1);
    loadUserDefaults();
    // Only limitOn is listened to, since it alone changes the latency.
    apvts.addParameterListener (parameterId (GlobalParameter::limitOn), this);
    startTimer (latencyPollIntervalMs);
}

VelunderProcessor::~VelunderProcessor()
{
    apvts.removeParameterListener (parameterId (GlobalParameter::limitOn), this);
    stopTimer();
}

//==============================================================================
const juce::String VelunderProcessor::getName() const { return "Velunder"; }
void VelunderProcessor::releaseResources() {}
double VelunderProcessor::getTailLengthSeconds() const { return 30.0; }
bool VelunderProcessor::acceptsMidi() const { return true; }
bool VelunderProcessor::producesMidi() const { return false; }
bool VelunderProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* VelunderProcessor::createEditor()
{
    return new VelunderEditor (*this);
}

void VelunderProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    // The delay is always sized for the look-ahead, whether or not the limiter is on, so that it
    // can cover any latency the processor reports.
    bypassDelay.prepare (getTotalNumOutputChannels(), lookAheadLatency (sampleRate));
    // A change still pending is covered by updating from the current values now.
    latencyUpdatePending = false;
    updateLatency();
}

bool VelunderProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    // Input and output must match, mono or stereo.
    return (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo()) && in == out;
}

void VelunderProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Output channels without a matching input are cleared, not left as stale data.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // Delaying by the reported latency keeps bypassed audio aligned with processed audio.
    bypassDelay.process (buffer, getLatencySamples());
}

//==============================================================================
int VelunderProcessor::getNumPrograms() { return (int) factoryPresets.size(); }
int VelunderProcessor::getCurrentProgram() { return currentProgram; }
// Choosing a program loads that factory preset.
void VelunderProcessor::setCurrentProgram (int index) { loadFactoryPreset (index); }
void VelunderProcessor::changeProgramName (int, const juce::String&) {}

const juce::String VelunderProcessor::getProgramName (int index)
{
    // An out-of-range index gets an empty name.
    if (index < 0 || index >= (int) factoryPresets.size())
        return {};

    return factoryPresets[(size_t) index].name;
}

//==============================================================================
PresetIdentity VelunderProcessor::readPresetIdentity() const
{
    // An absent property becomes a void var, so the identity tells absent from empty.
    const auto property = [this] (const juce::Identifier& name)
    { return apvts.state.hasProperty (name) ? apvts.state.getProperty (name) : juce::var(); };

    return { currentProgram, property (StateKeys::presetProperty), property (StateKeys::userPresetNameProperty) };
}

void VelunderProcessor::restorePresetIdentity (const PresetIdentity& identity)
{
    const auto restore = [this] (const juce::Identifier& name, const juce::var& value)
    {
        // A void value removes the property, which brings back the absent state.
        if (value.isVoid())
            apvts.state.removeProperty (name, nullptr);
        else
            apvts.state.setProperty (name, value, nullptr);
    };

    currentProgram = identity.program;
    restore (StateKeys::presetProperty, identity.preset);
    restore (StateKeys::userPresetNameProperty, identity.userPresetName);
}

//==============================================================================
void VelunderProcessor::updateLatency()
{
    // The limiter counts as on above 0.5.
    const auto limiterOn = globalParamValues[(size_t) GlobalParameter::limitOn]->load() > 0.5f;
    setLatencySamples (limiterOn ? lookAheadLatency (getSampleRate()) : 0);
}

void VelunderProcessor::parameterChanged (const juce::String&, float)
{
    // May run on the audio thread under host automation, where posting a message could block.
    latencyUpdatePending = true;
}

void VelunderProcessor::timerCallback()
{
    // exchange clears and tests the flag in one step; a change that arrives afterwards sets it
    // again for the next tick, about 50 ms later.
    if (latencyUpdatePending.exchange (false))
        updateLatency();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelunderProcessor();
}
