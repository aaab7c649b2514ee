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
    const auto fs = sampleRate > 0.0 ? sampleRate : 48000.0;
    return juce::jmax (1, (int) std::ceil (fs * 0.005));
}
} // namespace

VelunderProcessor::VelunderProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, StateKeys::stateType, createLayout())
{
    cacheParameterValues();

    loadFactoryPreset (1);
    loadUserDefaults();
    apvts.addParameterListener (parameterId (GlobalParameter::limitOn), this);

    // The tree takes parameter changes in lazily; bring it up to date first so that the start-up
    // values do not turn into an undo step later.
    apvts.copyState();
    undoManager.clearUndoHistory();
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
    bypassDelay.prepare (getTotalNumOutputChannels(), lookAheadLatency (sampleRate));
    latencyUpdatePending = false;
    updateLatency();
}

bool VelunderProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    return (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo()) && in == out;
}

void VelunderProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    bypassDelay.process (buffer, getLatencySamples());
}

//==============================================================================
int VelunderProcessor::getNumPrograms() { return (int) factoryPresets.size(); }
int VelunderProcessor::getCurrentProgram() { return currentProgram; }
void VelunderProcessor::setCurrentProgram (int index) { loadFactoryPreset (index); }
void VelunderProcessor::changeProgramName (int, const juce::String&) {}

const juce::String VelunderProcessor::getProgramName (int index)
{
    if (index < 0 || index >= (int) factoryPresets.size())
        return {};

    return factoryPresets[(size_t) index].name;
}

//==============================================================================
void VelunderProcessor::updateLatency()
{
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
    if (latencyUpdatePending.exchange (false))
        updateLatency();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelunderProcessor();
}
