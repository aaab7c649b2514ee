#include "FxPage.h"
#include "EditorContext.h"

namespace
{
struct Section
{
    const char* text;
    const char* parameterId;
};

constexpr std::array<Section, 4> sections { { { "SATURATION", "satOn" }, { "COMPRESSOR", "compOn" },
                                              { "CLIPPER", "clipOn" }, { "LIMITER", "limitOn" } } };
} // namespace

FxPage::FxPage (EditorContext& context)
{
    for (size_t i = 0; i < sections.size(); ++i)
    {
        auto& button = sectionButtons[i];
        button = std::make_unique<ParameterToggle> (context, sections[i].text, ParameterToggle::Style::status,
                                                    ParameterToggle::UndoStep::inLayerMode);
        button->attach (sections[i].parameterId);
        addAndMakeVisible (*button);
    }
}

void FxPage::resized()
{
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        sectionButtons[i]->setBounds (32 + 274 * (int) i, 378, 234, 30);
}
