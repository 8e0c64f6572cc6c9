#include "panel/curve/SumPanel.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
namespace
{
constexpr std::array<const char*, 2> kSumIDs{ "bypass", "lr_type" };
}

SumPanel::SumPanel (juce::AudioProcessorValueTreeState& parametersToUse, qvgui::UIBase& base,
                    qvp::ControllerView<double> controllerToUse, BandFilters& currentFilters)
    : sums (currentFilters)
    , parameters (parametersToUse)
    , uiBase (base)
    , controller (controllerToUse)
{
    for (size_t b = 0; b < kCurveBands; ++b)
        for (const auto* stem : kSumIDs)
        {
            const auto id = qvp::appendSuffix (stem, b);
            const bool isBypass = stem == kSumIDs[0];
            const auto changed = [this, b, isBypass] (float value)
            {
                if (isBypass)
                    sums.bypassFlags[b].exchange (value > 0.5f);
                else
                    sums.lrTypes[b].exchange (int (value));
                sums.toRebuild.exchange (true);
            };
            changed (parameters.getRawParameterValue (id)->load());
            listeners.push_back (
                std::make_unique<qvp::ScopedParameterListener> (parameters, id, changed));
        }
    lookAndFeelChanged();
}

SumPanel::~SumPanel()
{
    listeners.clear();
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
        if (!controller.isBypassed (b) && controller.routing (b) == int (group))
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
} // namespace qvpanel
