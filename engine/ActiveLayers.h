#pragma once

#include "EngineParams.h"

#include <array>
#include <cstddef>

/** The layers that may start: every layer that is on, or only the soloed ones while any
    layer that is on is soloed. */
inline std::array<bool, 3> findActiveLayers (const EngineParams& params) noexcept
{
    auto anySolo = false;

    for (const auto& layer : params.layers)
        anySolo = anySolo || (layer.on && layer.solo);

    std::array<bool, 3> active {};

    for (std::size_t i = 0; i < active.size(); ++i)
        active[i] = params.layers[i].on && (! anySolo || params.layers[i].solo);

    return active;
}
