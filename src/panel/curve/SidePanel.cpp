#include "panel/curve/SidePanel.h"

#include "dsp/response/FrequencyGrid.h"
#include "params/ParamDefs.h"

#include <cmath>

namespace qvpanel
{
SidePanel::SidePanel (size_t b, juce::AudioProcessorValueTreeState& tree,
                      juce::AudioProcessorValueTreeState& treeNA, qvgui::UIBase& base)
    : band (b)
    , parameters (tree)
    , parametersNA (treeNA)
    , uiBase (base)
{
    setInterceptsMouseClicks (false, false);
    handleCentre = [this]
    {
        const auto* freq = parameters.getRawParameterValue (qvp::appendSuffix ("side_freq", band));
        return freq == nullptr ? 0.0f
                               : float (frequencyToX (double (freq->load()))) * float (getWidth());
    };
    const auto dynamicId = qvp::appendSuffix ("dynamic_on", band);
    const auto qId = qvp::appendSuffix ("side_Q", band);
    const auto activeId = qvp::appendSuffix ("active", band);
    const auto dynamicChanged = [this] (float v) { dynamicOn.exchange (v > 0.5f); };
    const auto qChangedTo = [this] (float v)
    {
        sideQ.exchange (double (v));
        qChanged.exchange (true);
    };
    const auto selectedChanged = [this] (float v) { selected.exchange (size_t (v) == band); };
    const auto activeChanged = [this] (float v) { active.exchange (v > 0.5f); };
    dynamicChanged (parameters.getRawParameterValue (dynamicId)->load());
    qChangedTo (parameters.getRawParameterValue (qId)->load());
    selectedChanged (parametersNA.getRawParameterValue ("selected_band_idx")->load());
    activeChanged (parametersNA.getRawParameterValue (activeId)->load());
    using Listener = qvp::ScopedParameterListener;
    listeners.push_back (std::make_unique<Listener> (parameters, dynamicId, dynamicChanged));
    listeners.push_back (std::make_unique<Listener> (parameters, qId, qChangedTo));
    listeners.push_back (
        std::make_unique<Listener> (parametersNA, "selected_band_idx", selectedChanged));
    listeners.push_back (std::make_unique<Listener> (parametersNA, activeId, activeChanged));
    lookAndFeelChanged();
}

SidePanel::~SidePanel()
{
    listeners.clear();
}

void SidePanel::lookAndFeelChanged()
{
    sideColour = qvgui::getColourMapColour (uiBase.getColourMap1Idx(), band);
}

void SidePanel::updateHalfWidth()
{
    if (qChanged.exchange (false))
        halfWidth =
            float (getWidth()) * float (std::asinh (0.5 / sideQ.load())) / 7.6962127685546875f;
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> SidePanel::barStrips() const
{
    const float c = handleCentre(), hw = halfWidth;
    return { { int (c - hw), 0, int (std::max (0.0f, hw - 7.0f)), 10 },
             { int (c + 9.0f), 0, int (hw), 10 } };
}

void SidePanel::paint (juce::Graphics& g)
{
    if (!isVisible() || halfWidth <= 0.0f)
        return;
    const float c = handleCentre(), hw = halfWidth;
    const juce::ColourGradient fill (sideColour, c, 0.0f, juce::Colours::transparentBlack, c, 10.0f,
                                     false);
    const auto [left, right] = barStrips();
    for (const auto& strip : { left, right })
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (strip);
        g.setGradientFill (fill);
        g.fillRoundedRectangle (c - hw, 0.0f, 2.0f * hw, 8.0f, 2.5f);
    }
}
} // namespace qvpanel
