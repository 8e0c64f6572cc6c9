/*
 * Mirrors each curve band's bypass and lrType into the shared sums object, and raises its rebuild
 * flag whenever one of them, the look and feel, or the size changes. Paint draws each routing
 * group's display path in that group's colour, but only for groups that have at least one band
 * that is not bypassed. A group is skipped for the frame when its path lock is held elsewhere.
 */
#include "panel/curve/SumPanel.h"

#include "params/ParamDefs.h"

namespace qvpanel
{
SumPanel::SumPanel (const qvp::ParameterRefs& refs, qvgui::UIBase& base,
                    qvp::ControllerView<double> controllerToUse, BandFilters& currentFilters)
    : sums (currentFilters)
    , uiBase (base)
    , controller (controllerToUse)
{
    for (size_t b = 0; b < kCurveBands; ++b)
        for (const auto* ref : { &refs.bands[b].bypass, &refs.bands[b].lrType })
        {
            const bool isBypass = ref == &refs.bands[b].bypass;
            const auto changed = [this, b, isBypass] (float value)
            {
                if (isBypass)
                    sums.bypassFlags[b].exchange (value > 0.5f);
                else
                    sums.lrTypes[b].exchange (int (value));
                sums.toRebuild.exchange (true);
            };
            // Calling the handler once with the current value sets up the sums before any change
            // arrives.
            changed (ref->get());
            listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (*ref, changed));
        }
    lookAndFeelChanged();
}

SumPanel::~SumPanel()
{
    // The listeners are cleared first, because their callbacks capture this.
    listeners.clear();
}

void SumPanel::lookAndFeelChanged()
{
    for (size_t g = 0; g < kRoutingGroups; ++g)
        colours[g] = qvgui::getColourMapColour (uiBase.getColourMap2Idx(), g);
    // For example, a font size of 16 and a thickness factor of 1 give 0.125 × 16 × 1 = 2 px.
    sums.curveThickness.exchange (0.125f * uiBase.getFontSize() * uiBase.getSumCurveThickness());
    // Without a hardware renderer the builder strokes the curves at this thickness.
    sums.toRebuild.exchange (true);
}

bool SumPanel::isGroupShown (size_t group) const noexcept
{
    // A group is shown when any band that is not bypassed is routed to it.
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
        // A try-lock is used so that paint never waits for the path's writer.
        const juce::SpinLock::ScopedTryLockType holding (sums.pathLocks[group]);
        if (!holding.isLocked())
            continue;
        // With hardware rendering the path is stroked here. Otherwise the display path is already
        // an outline and is filled.
        if (hardware)
            g.strokePath (sums.displayPaths[group], stroke);
        else
            g.fillPath (sums.displayPaths[group]);
    }
}

void SumPanel::resized()
{
    const float fontSize = uiBase.getFontSize();
    // This leaves a margin of one font size above and below. For example, a height of 300 and a
    // font size of 16 give y = 16 and a height of 268.
    sums.curveArea.store (
        { 0.0f, fontSize, float (getWidth()), float (getHeight()) - 2.0f * fontSize });
    sums.curveThickness.exchange (0.125f * fontSize * uiBase.getSumCurveThickness());
    sums.toRebuild.exchange (true);
}
} // namespace qvpanel
