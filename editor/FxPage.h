#pragma once

#include "ParameterToggle.h"
#include "WindowOverlay.h"

#include <array>
#include <memory>

class EditorContext;

/** The FX page: the output chain's sections, each switched by its toggle. */
class FxPage : public WindowOverlay
{
public:
    explicit FxPage (EditorContext& context);

    void resized() override;

private:
    std::array<std::unique_ptr<ParameterToggle>, 4> sectionButtons;
};
