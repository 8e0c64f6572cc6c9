/*
 * Draws a band's side-chain bandwidth bar. Four parameter listeners keep the atomics dynamicOn,
 * sideQ, selected and active current. A changed Q raises qChanged, and updateHalfWidth turns it
 * into halfWidth on the message thread. paint draws a gradient bar of that half width around the
 * handle centre, clipped to the two strips from barStrips so that the handle's gap stays empty.
 */
#include "panel/curve/SidePanel.h"

#include "dsp/response/FrequencyGrid.h"
#include "params/ParamDefs.h"

#include <cmath>

namespace qvpanel
{
SidePanel::SidePanel (size_t b, const qvp::ParameterRefs& refs, qvgui::UIBase& base)
    : band (b)
    , bandRefs (refs.bands[b])
    , uiBase (base)
{
    // The layer takes no clicks, for itself or its children, so the controls beneath it receive
    // them.
    setInterceptsMouseClicks (false, false);
    // Default centre: sideFreq mapped by frequencyToX to a fraction of the width, then scaled by
    // the width in pixels.
    handleCentre = [this]
    { return float (frequencyToX (double (bandRefs.sideFreq.get()))) * float (getWidth()); };
    const auto dynamicChanged = [this] (float v) { dynamicOn.exchange (v > 0.5f); };
    const auto qChangedTo = [this] (float v)
    {
        sideQ.exchange (double (v));
        qChanged.exchange (true);
    };
    const auto selectedChanged = [this] (float v) { selected.exchange (size_t (v) == band); };
    const auto activeChanged = [this] (float v) { active.exchange (v > 0.5f); };
    // Each callback runs once with the current value before its listener exists, so the state is
    // right before the first change.
    dynamicChanged (bandRefs.dynamicOn.get());
    qChangedTo (bandRefs.sideQ.get());
    selectedChanged (refs.na.selectedBandIdx.get());
    activeChanged (bandRefs.active.get());
    using Listener = qvp::ScopedParameterListener;
    listeners.push_back (std::make_unique<Listener> (bandRefs.dynamicOn, dynamicChanged));
    listeners.push_back (std::make_unique<Listener> (bandRefs.sideQ, qChangedTo));
    listeners.push_back (std::make_unique<Listener> (refs.na.selectedBandIdx, selectedChanged));
    listeners.push_back (std::make_unique<Listener> (bandRefs.active, activeChanged));
    lookAndFeelChanged();
}

SidePanel::~SidePanel()
{
    // Listeners go first, so no callback into this panel runs while its members are being
    // destroyed.
    listeners.clear();
}

void SidePanel::lookAndFeelChanged()
{
    sideColour = qvgui::getColourMapColour (uiBase.getColourMap1Idx(), band);
}

void SidePanel::updateHalfWidth()
{
    // Taking the flag with exchange means a Q change is applied exactly once.
    if (qChanged.exchange (false))
        halfWidth =
            float (getWidth()) * float (std::asinh (0.5 / sideQ.load())) / 7.6962127685546875f;
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> SidePanel::barStrips() const
{
    const float c = handleCentre(), hw = halfWidth;
    // Leaves the gap from 7 px left to 9 px right of the centre for the handle. The left width is
    // clamped at zero, so a half width under 7 px draws no left strip.
    return { { int (c - hw), 0, int (std::max (0.0f, hw - 7.0f)), 10 },
             { int (c + 9.0f), 0, int (hw), 10 } };
}

void SidePanel::paint (juce::Graphics& g)
{
    // Nothing is drawn while hidden, or before any Q change has produced a half width.
    if (!isVisible() || halfWidth <= 0.0f)
        return;
    const float c = handleCentre(), hw = halfWidth;
    // A vertical fade from the band colour at the top to transparent at 10 px.
    const juce::ColourGradient fill (sideColour, c, 0.0f, juce::Colours::transparentBlack, c, 10.0f,
                                     false);
    const auto [left, right] = barStrips();
    for (const auto& strip : { left, right })
    {
        // The same rounded bar is drawn once per strip, clipped to that strip. The saved state
        // restores the clip before the next strip.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (strip);
        g.setGradientFill (fill);
        g.fillRoundedRectangle (c - hw, 0.0f, 2.0f * hw, 8.0f, 2.5f);
    }
}
} // namespace qvpanel
