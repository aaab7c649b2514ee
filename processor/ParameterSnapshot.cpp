/*
 * Copies every parameter's current raw value into the EngineParams that the engine reads.
 * cacheParameterValues must run first: it stores the atomic pointers, the globals indexed by
 * GlobalParameter and the layers flattened, with numLayerParameters entries per layer.
 * snapshotParameters then reads through those pointers without any lookup by identifier. Switches
 * and whole numbers are converted from their stored floats, and each layer also receives its user
 * one-shot pointer and generation.
 */
#include "VelunderProcessor.h"

#include "ParameterLayout.h"

namespace
{
// Exactly 0.5 still counts as off.
bool isOn (float raw) noexcept { return raw > 0.5f; }
// Truncates toward zero: 2.9 gives 2, and -1.5 gives -1.
int32_t wholeNumber (float raw) noexcept { return (int32_t) raw; }

/** Reads the global parameters' values, in the order of GlobalParameter, into `params`. */
void readGlobalParameters (const std::atomic<float>* const* values, EngineParams& params) noexcept
{
    // Indexed by the enum value, which relies on cacheParameterValues storing the pointers in
    // GlobalParameter order.
    const auto raw = [values] (GlobalParameter g)
    { return values[(size_t) g]->load(); };

    params.shadow = raw (GlobalParameter::shadow);
    params.tightness = raw (GlobalParameter::tightness);
    params.pitchLock = raw (GlobalParameter::pitchLock);
    params.snap = raw (GlobalParameter::snap);
    params.tone = raw (GlobalParameter::tone);
    params.distance = raw (GlobalParameter::distance);
    params.width = raw (GlobalParameter::width);
    params.mix = raw (GlobalParameter::mix);
    params.output = raw (GlobalParameter::output);
    params.gainMatch = isOn (raw (GlobalParameter::gainMatch));
    params.delta = isOn (raw (GlobalParameter::delta));
    params.trigger = wholeNumber (raw (GlobalParameter::trigger));
    params.character = wholeNumber (raw (GlobalParameter::character));
    params.threshold = raw (GlobalParameter::threshold);
    params.ghostGate = raw (GlobalParameter::ghostGate);
    params.compOn = isOn (raw (GlobalParameter::compOn));
    params.compAmt = raw (GlobalParameter::compAmt);
    params.clipOn = isOn (raw (GlobalParameter::clipOn));
    params.clipDrive = raw (GlobalParameter::clipDrive);
    params.layerMode = isOn (raw (GlobalParameter::layerMode));
    params.satOn = isOn (raw (GlobalParameter::satOn));
    params.satDrive = raw (GlobalParameter::satDrive);
    params.satMix = raw (GlobalParameter::satMix);
    params.limitOn = isOn (raw (GlobalParameter::limitOn));
    params.limitCeil = raw (GlobalParameter::limitCeil);
    params.limitRelease = raw (GlobalParameter::limitRelease);
    params.pitchMode = wholeNumber (raw (GlobalParameter::pitchMode));
    params.pitchSmooth = raw (GlobalParameter::pitchSmooth);
    params.pitchHold = raw (GlobalParameter::pitchHold);
    params.pitchGlide = raw (GlobalParameter::pitchGlide);
    params.pitchLow = raw (GlobalParameter::pitchLow);
    params.pitchHigh = raw (GlobalParameter::pitchHigh);
    params.pitchSens = raw (GlobalParameter::pitchSens);
    params.compAttack = raw (GlobalParameter::compAttack);
    params.compRelease = raw (GlobalParameter::compRelease);
    params.compRatio = raw (GlobalParameter::compRatio);
    params.satMode = wholeNumber (raw (GlobalParameter::satMode));
}

/** Reads one layer's parameter values, in the order of LayerParameter, into `layer`. */
void readLayerParameters (const std::atomic<float>* const* values, LayerParams& layer) noexcept
{
    // `values` points at the start of this layer's block and is indexed by the LayerParameter
    // value.
    const auto value = [values] (LayerParameter k)
    { return values[(size_t) k]->load(); };

    layer.on = isOn (value (LayerParameter::on));
    layer.solo = isOn (value (LayerParameter::solo));
    layer.tex = wholeNumber (value (LayerParameter::tex));
    layer.level = value (LayerParameter::level);
    layer.adsr = isOn (value (LayerParameter::adsr));
    layer.attack = value (LayerParameter::attack);
    layer.decay = value (LayerParameter::decay);
    layer.sustain = value (LayerParameter::sustain);
    layer.release = value (LayerParameter::release);
    layer.oct = wholeNumber (value (LayerParameter::oct));
    layer.transpose = value (LayerParameter::transpose);
    layer.fine = value (LayerParameter::fine);
    layer.tightness = value (LayerParameter::tightness);
    layer.pitchLock = value (LayerParameter::pitchLock);
    layer.snap = value (LayerParameter::snap);
    layer.tone = value (LayerParameter::tone);
    layer.distance = value (LayerParameter::distance);
    layer.width = value (LayerParameter::width);
    layer.low = value (LayerParameter::low);
    layer.mid = value (LayerParameter::mid);
    layer.high = value (LayerParameter::high);
    layer.track = isOn (value (LayerParameter::track));
    layer.user = isOn (value (LayerParameter::user));
    layer.root = wholeNumber (value (LayerParameter::root));
    layer.character = wholeNumber (value (LayerParameter::character));
}
} // namespace

void VelunderProcessor::cacheParameterValues()
{
    for (size_t g = 0; g < globalParamValues.size(); ++g)
        globalParamValues[g] = apvts.getRawParameterValue (parameterId ((GlobalParameter) g));

    for (int layer = 0; layer < numLayers; ++layer)
        for (int k = 0; k < numLayerParameters; ++k)
            layerParamValues[(size_t) (layer * numLayerParameters + k)] =
                apvts.getRawParameterValue (parameterId (layer, (LayerParameter) k));
}

EngineParams& VelunderProcessor::snapshotParameters (EngineParams& params) const noexcept
{
    // Resets first, so a field that is not read below keeps its default rather than a value from
    // the previous snapshot.
    params = EngineParams {};

    // Cached by the constructor: a search by identifier in every block costs more than the rest.
    readGlobalParameters (globalParamValues.data(), params);

    // The cached array must hold numLayerParameters pointers for each of params.layers.size()
    // layers.
    for (size_t i = 0; i < params.layers.size(); ++i)
    {
        auto& layer = params.layers[i];
        readLayerParameters (layerParamValues.data() + i * numLayerParameters, layer);
        // The generation is raised before the slot changes, so a new one-shot never comes with an old generation.
        layer.userSample = userSamples[i].load();
        layer.userSampleGeneration = userSampleGenerations[i].load();
    }

    // Returns the same object that was passed in.
    return params;
}
