#include "VelunderProcessor.h"

#include "ParameterLayout.h"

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

bool isOn (float raw) noexcept          { return raw > 0.5f; }
int32_t wholeNumber (float raw) noexcept { return (int32_t) raw; }
} // namespace

EngineParams& VelunderProcessor::snapshotParameters (EngineParams& params) const noexcept
{
    params = EngineParams {};

    const auto raw = [this] (const char* id) { return apvts.getRawParameterValue (id)->load(); };

    params.shadow       = raw ("shadow");
    params.tightness    = raw ("tightness");
    params.pitchLock    = raw ("pitchLock");
    params.snap         = raw ("snap");
    params.tone         = raw ("tone");
    params.distance     = raw ("distance");
    params.width        = raw ("width");
    params.mix          = raw ("mix");
    params.output       = raw ("output");
    params.gainMatch    = isOn (raw ("gainMatch"));
    params.delta        = isOn (raw ("delta"));
    params.trigger      = wholeNumber (raw ("trigger"));
    params.character    = wholeNumber (raw ("character"));
    params.threshold    = raw ("threshold");
    params.ghostGate    = raw ("ghostGate");
    params.compOn       = isOn (raw ("compOn"));
    params.compAmt      = raw ("compAmt");
    params.clipOn       = isOn (raw ("clipOn"));
    params.clipDrive    = raw ("clipDrive");
    params.layerMode    = isOn (raw ("layerMode"));
    params.satOn        = isOn (raw ("satOn"));
    params.satDrive     = raw ("satDrive");
    params.satMix       = raw ("satMix");
    params.limitOn      = isOn (raw ("limitOn"));
    params.limitCeil    = raw ("limitCeil");
    params.limitRelease = raw ("limitRelease");
    params.pitchMode    = wholeNumber (raw ("pitchMode"));
    params.pitchSmooth  = raw ("pitchSmooth");
    params.pitchHold    = raw ("pitchHold");
    params.pitchGlide   = raw ("pitchGlide");
    params.pitchLow     = raw ("pitchLow");
    params.pitchHigh    = raw ("pitchHigh");
    params.pitchSens    = raw ("pitchSens");
    params.compAttack   = raw ("compAttack");
    params.compRelease  = raw ("compRelease");
    params.compRatio    = raw ("compRatio");
    params.satMode      = wholeNumber (raw ("satMode"));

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
        layer.userSample = userSamples[i].load();
    }

    return params;
}
