#include "panel/band/ResetComponent.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
ResetComponent::ResetComponent (juce::AudioProcessorValueTreeState& parameters,
                                juce::AudioProcessorValueTreeState& parametersNA,
                                qvgui::UIBase& base)
    : parametersRef (parameters)
    , parametersNARef (parametersNA)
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
    resetBands (parametersNARef, uiBase, b);
}

void resetBands (juce::AudioProcessorValueTreeState& parametersNA, const qvgui::UIBase& base,
                 size_t b)
{
    const bool withSelection = base.getIsBandSelected (b);
    for (size_t i = 0; i < qvp::kBandNum; ++i)
    {
        if (i != b && !(withSelection && base.getIsBandSelected (i)))
            continue;
        if (auto* p = parametersNA.getParameter (qvp::appendSuffix ("active", i)))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (0.0f);
            p->endChangeGesture();
        }
    }
}
} // namespace qvpanel
