#include "VelunderProcessor.h"

#include "ParameterLayout.h"

#include <iterator>
#include <tuple>

namespace
{
namespace suffix
{
/** Positions of a layer's values in `layerParamValues`, in the order of `layerSuffixes`. */
enum Index
{
    on, solo, tex, level, adsr, attack, decay, sustain, release,
    oct, transpose, fine, tightness, pitchLock, snap, tone, distance,
    width, low, mid, high, track, user, root, character,
    count
};
} // namespace suffix

static_assert (suffix::count == layerSuffixes.size());

namespace global
{
/** Positions of the global values in `globalParamValues`; `ids` holds their identifiers. */
enum Index
{
    shadow, tightness, pitchLock, snap, tone, distance, width, mix, output,
    gainMatch, delta, trigger, character, threshold, ghostGate, compOn, compAmt,
    clipOn, clipDrive, layerMode, satOn, satDrive, satMix, limitOn, limitCeil,
    limitRelease, pitchMode, pitchSmooth, pitchHold, pitchGlide, pitchLow, pitchHigh,
    pitchSens, compAttack, compRelease, compRatio, satMode,
    count
};

constexpr const char* ids[] = {
    "shadow", "tightness", "pitchLock", "snap", "tone", "distance", "width", "mix", "output",
    "gainMatch", "delta", "trigger", "character", "threshold", "ghostGate", "compOn", "compAmt",
    "clipOn", "clipDrive", "layerMode", "satOn", "satDrive", "satMix", "limitOn", "limitCeil",
    "limitRelease", "pitchMode", "pitchSmooth", "pitchHold", "pitchGlide", "pitchLow", "pitchHigh",
    "pitchSens", "compAttack", "compRelease", "compRatio", "satMode"
};
} // namespace global

static_assert (std::size (global::ids) == global::count);
static_assert (global::count == std::tuple_size_v<decltype (VelunderProcessor::globalParamValues)>);

bool isOn (float raw) noexcept          { return raw > 0.5f; }
int32_t wholeNumber (float raw) noexcept { return (int32_t) raw; }
} // namespace

void VelunderProcessor::cacheGlobalParameterValues()
{
    for (size_t i = 0; i < globalParamValues.size(); ++i)
        globalParamValues[i] = apvts.getRawParameterValue (global::ids[i]);

    bendRangeValue = apvts.getRawParameterValue ("bendRange");
}

EngineParams& VelunderProcessor::snapshotParameters (EngineParams& params) const noexcept
{
    params = EngineParams {};

    // Cached by the constructor: a search by identifier in every block costs more than the rest.
    const auto raw = [this] (global::Index g) { return globalParamValues[(size_t) g]->load(); };

    params.shadow       = raw (global::shadow);
    params.tightness    = raw (global::tightness);
    params.pitchLock    = raw (global::pitchLock);
    params.snap         = raw (global::snap);
    params.tone         = raw (global::tone);
    params.distance     = raw (global::distance);
    params.width        = raw (global::width);
    params.mix          = raw (global::mix);
    params.output       = raw (global::output);
    params.gainMatch    = isOn (raw (global::gainMatch));
    params.delta        = isOn (raw (global::delta));
    params.trigger      = wholeNumber (raw (global::trigger));
    params.character    = wholeNumber (raw (global::character));
    params.threshold    = raw (global::threshold);
    params.ghostGate    = raw (global::ghostGate);
    params.compOn       = isOn (raw (global::compOn));
    params.compAmt      = raw (global::compAmt);
    params.clipOn       = isOn (raw (global::clipOn));
    params.clipDrive    = raw (global::clipDrive);
    params.layerMode    = isOn (raw (global::layerMode));
    params.satOn        = isOn (raw (global::satOn));
    params.satDrive     = raw (global::satDrive);
    params.satMix       = raw (global::satMix);
    params.limitOn      = isOn (raw (global::limitOn));
    params.limitCeil    = raw (global::limitCeil);
    params.limitRelease = raw (global::limitRelease);
    params.pitchMode    = wholeNumber (raw (global::pitchMode));
    params.pitchSmooth  = raw (global::pitchSmooth);
    params.pitchHold    = raw (global::pitchHold);
    params.pitchGlide   = raw (global::pitchGlide);
    params.pitchLow     = raw (global::pitchLow);
    params.pitchHigh    = raw (global::pitchHigh);
    params.pitchSens    = raw (global::pitchSens);
    params.compAttack   = raw (global::compAttack);
    params.compRelease  = raw (global::compRelease);
    params.compRatio    = raw (global::compRatio);
    params.satMode      = wholeNumber (raw (global::satMode));

    for (size_t i = 0; i < params.layers.size(); ++i)
    {
        const auto* values = layerParamValues.data() + i * suffix::count;
        const auto value = [values] (suffix::Index k) { return values[k]->load(); };
        auto& layer = params.layers[i];

        layer.on         = isOn (value (suffix::on));
        layer.solo       = isOn (value (suffix::solo));
        layer.tex        = wholeNumber (value (suffix::tex));
        layer.level      = value (suffix::level);
        layer.adsr       = isOn (value (suffix::adsr));
        layer.attack     = value (suffix::attack);
        layer.decay      = value (suffix::decay);
        layer.sustain    = value (suffix::sustain);
        layer.release    = value (suffix::release);
        layer.oct        = wholeNumber (value (suffix::oct));
        layer.transpose  = value (suffix::transpose);
        layer.fine       = value (suffix::fine);
        layer.tightness  = value (suffix::tightness);
        layer.pitchLock  = value (suffix::pitchLock);
        layer.snap       = value (suffix::snap);
        layer.tone       = value (suffix::tone);
        layer.distance   = value (suffix::distance);
        layer.width      = value (suffix::width);
        layer.low        = value (suffix::low);
        layer.mid        = value (suffix::mid);
        layer.high       = value (suffix::high);
        layer.track      = isOn (value (suffix::track));
        layer.user       = isOn (value (suffix::user));
        layer.root       = wholeNumber (value (suffix::root));
        layer.character  = wholeNumber (value (suffix::character));
        // The generation is raised before the slot changes, so a new one-shot never comes with an old generation.
        layer.userSample = userSamples[i].load();
        layer.userSampleGeneration = userSampleGenerations[i].load();
    }

    return params;
}
