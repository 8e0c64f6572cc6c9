/*
 * Shows the selected band's controls in two halves: the left always, the right only while that
 * band's dynamics are on. Listeners on each band's dynamicOn and on selectedBandIdx store into
 * atomics and post an async update, and handleAsyncUpdate re-attaches both halves to the band,
 * then hides the right half or fades it in.
 */
#include "panel/band/ControlPanel.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace qvpanel
{
ControlPanel::ControlPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : uiBase (base)
    , leftControlPanel (processor, base)
    , rightControlPanel (processor, base)
{
    addAndMakeVisible (leftControlPanel);
    addChildComponent (rightControlPanel);

    for (size_t i = 0; i < qvp::kBandNum; ++i)
    {
        const auto& ref = processor.parameterRefs.bands[i].dynamicOn;
        // Seeded from the current value, so the first update is right before any listener fires.
        dynamicOn[i].exchange (ref.get() > 0.5f);
        listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
            ref, [this, i] (float v) { dynamicOnChanged (i, v); }));
    }
    const auto& selected = processor.parameterRefs.na.selectedBandIdx;
    // Called once directly, so bandIdx holds the current selection and an update is already
    // posted.
    selectedBandChanged (selected.get());
    listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
        selected, [this] (float v) { selectedBandChanged (v); }));
    setOpaque (false);
    // The strip's empty areas let clicks through to what lies below (the band buttons' lower
    // edge); its controls still take theirs.
    setInterceptsMouseClicks (false, true);
    leftControlPanel.setInterceptsMouseClicks (false, true);
    rightControlPanel.setInterceptsMouseClicks (false, true);
}

ControlPanel::~ControlPanel()
{
    // Nothing pending or listening may outlive the panel, and the fade is stopped so the animator
    // no longer moves the right half.
    cancelPendingUpdate();
    listeners.clear();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (&rightControlPanel, false);
}

void ControlPanel::selectedBandChanged (float newValue)
{
    // A value outside the bands (a corrupt state) reads as the last band.
    const auto b = static_cast<size_t> (std::max (0.0f, newValue));
    // Example: 2.7 truncates to band 2, and -1 clamps to band 0.
    bandIdx.exchange (std::min (b, qvp::kBandNum - 1));
    triggerAsyncUpdate();
}

void ControlPanel::dynamicOnChanged (size_t b, float newValue)
{
    dynamicOn[b].exchange (newValue > 0.5f);
    // A change on another band alters nothing visible.
    if (b == bandIdx.load())
        triggerAsyncUpdate();
}

void ControlPanel::handleAsyncUpdate()
{
    const auto b = bandIdx.load();
    leftControlPanel.attachGroup (b);
    rightControlPanel.attachGroup (b);

    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (!dynamicOn[b].load())
    {
        animator.cancelAnimation (&rightControlPanel, false);
        rightControlPanel.setVisible (false);
        return;
    }
    // Already shown at full alpha: no new fade, so a repeated update does not flicker.
    if (rightControlPanel.isVisible() && std::abs (rightControlPanel.getAlpha() - 1.0f) < 1.0e-5f)
        return;
    rightControlPanel.setAlpha (0.0f);
    rightControlPanel.setVisible (true);
    animator.animateComponent (&rightControlPanel, rightControlPanel.getBounds(), 1.0f, 100, false,
                               1.0, 1.0);
}

void ControlPanel::resized()
{
    leftControlPanel.setBounds (0, 7, 370, getHeight() - 5);
    rightControlPanel.setBounds (387, 0, 370, getHeight());
}
} // namespace qvpanel
