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
    const bool withSelection = uiBase.getIsBandSelected (b);
    for (size_t i = 0; i < qvp::kBandNum; ++i)
    {
        if (i != b && !(withSelection && uiBase.getIsBandSelected (i)))
            continue;
        if (auto* p = parametersNARef.getParameter (qvp::appendSuffix ("active", i)))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (0.0f);
            p->endChangeGesture();
        }
    }
}
} // namespace qvpanel
