#include "panel/curve/SumPanel.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
namespace
{
constexpr std::array<const char*, 2> kSumIDs{ "bypass", "lr_type" };
}

SumPanel::SumPanel (juce::AudioProcessorValueTreeState& parametersToUse, qvgui::UIBase& base,
                    qvp::Controller<double>& controllerToUse, BandFilters& currentFilters)
    : sums (currentFilters)
    , parameters (parametersToUse)
    , uiBase (base)
    , controller (controllerToUse)
{
    for (size_t b = 0; b < kCurveBands; ++b)
        for (const auto* stem : kSumIDs)
        {
            const auto id = qvp::appendSuffix (stem, b);
            parameterChanged (id, parameters.getRawParameterValue (id)->load());
            parameters.addParameterListener (id, this);
        }
    lookAndFeelChanged();
}

SumPanel::~SumPanel()
{
    for (size_t b = 0; b < kCurveBands; ++b)
        for (const auto* stem : kSumIDs)
            parameters.removeParameterListener (qvp::appendSuffix (stem, b), this);
}

void SumPanel::lookAndFeelChanged()
{
    for (size_t g = 0; g < kRoutingGroups; ++g)
        colours[g] = qvgui::getColourMapColour (uiBase.getColourMap2Idx(), g);
    sums.curveThickness.exchange (0.125f * uiBase.getFontSize() * uiBase.getSumCurveThickness());
}

bool SumPanel::isGroupShown (size_t group) const noexcept
{
    for (size_t b = 0; b < kCurveBands; ++b)
        if (!controller.bypasses[b].load() && controller.lrTypes[b].load() == int (group))
            return true;
    return false;
}

void SumPanel::paint (juce::Graphics& g)
{
    const bool hardware = uiBase.getIsRenderingHardware();
    const juce::PathStrokeType stroke (sums.curveThickness.load(), juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);
    for (size_t group = 0; group < kRoutingGroups; ++group)
    {
        if (!isGroupShown (group))
            continue;
        g.setColour (colours[group]);
        const juce::SpinLock::ScopedTryLockType holding (sums.pathLocks[group]);
        if (!holding.isLocked())
            continue;
        if (hardware)
            g.strokePath (sums.displayPaths[group], stroke);
        else
            g.fillPath (sums.displayPaths[group]);
    }
}

void SumPanel::resized()
{
    const float fontSize = uiBase.getFontSize();
    sums.curveArea.store (
        { 0.0f, fontSize, float (getWidth()), float (getHeight()) - 2.0f * fontSize });
    sums.curveThickness.exchange (0.125f * fontSize * uiBase.getSumCurveThickness());
    sums.toRebuild.exchange (true);
}

void SumPanel::parameterChanged (const juce::String& id, float value)
{
    const int trailing = id.getTrailingIntValue();
    if (trailing >= 0 && trailing < int (kCurveBands))
    {
        const auto b = size_t (trailing);
        if (id.startsWith ("bypass"))
            sums.bypassFlags[b].exchange (value > 0.5f);
        else if (id.startsWith ("lr_type"))
            sums.lrTypes[b].exchange (int (value));
    }
    sums.toRebuild.exchange (true);
}
} // namespace qvpanel
