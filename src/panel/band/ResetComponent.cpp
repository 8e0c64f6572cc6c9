/*
 * Resets bands by writing 0 to each band's active parameter. A click reads the band the owner last
 * stored and passes it through resetBand to resetBands, which decides which bands go.
 */
#include "panel/band/ResetComponent.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
ResetComponent::ResetComponent (const qvp::ParameterRefs& refs, qvgui::UIBase& base)
    : parameterRefs (refs)
    , uiBase (base)
    , button (base, qvgui::SvgToggleButton::close, qvgui::multilingual::Labels::bandReset)
{
    button.onClick = [this] { resetBand (band.load()); };
    addAndMakeVisible (button);
}

void ResetComponent::resized()
{
    button.setBounds (getLocalBounds());
}

void ResetComponent::resetBand (size_t b)
{
    resetBands (parameterRefs, uiBase, b);
}

void resetBands (const qvp::ParameterRefs& refs, const qvgui::UIBase& base, size_t b)
{
    const bool withSelection = base.getIsBandSelected (b);
    for (size_t i = 0; i < qvp::kBandNum; ++i)
    {
        // For example, with bands 1 and 3 lasso-selected, resetting band 3 clears both, while
        // resetting band 2 clears only band 2.
        if (i != b && !(withSelection && base.getIsBandSelected (i)))
            continue;
        if (auto* p = refs.bands[i].active.parameter)
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (0.0f);
            p->endChangeGesture();
        }
    }
}
} // namespace qvpanel
