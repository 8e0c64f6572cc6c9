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
    parameterChanged (dynamicId, parameters.getRawParameterValue (dynamicId)->load());
    parameterChanged (qId, parameters.getRawParameterValue (qId)->load());
    parameterChanged ("selected_band_idx",
                      parametersNA.getRawParameterValue ("selected_band_idx")->load());
    parameterChanged (activeId, parametersNA.getRawParameterValue (activeId)->load());
    parameters.addParameterListener (dynamicId, this);
    parameters.addParameterListener (qId, this);
    parametersNA.addParameterListener ("selected_band_idx", this);
    parametersNA.addParameterListener (activeId, this);
    lookAndFeelChanged();
}

SidePanel::~SidePanel()
{
    parameters.removeParameterListener (qvp::appendSuffix ("dynamic_on", band), this);
    parameters.removeParameterListener (qvp::appendSuffix ("side_Q", band), this);
    parametersNA.removeParameterListener ("selected_band_idx", this);
    parametersNA.removeParameterListener (qvp::appendSuffix ("active", band), this);
}

void SidePanel::lookAndFeelChanged()
{
    sideColour = qvgui::getColourMapColour (uiBase.getColourMap1Idx(), band);
}

void SidePanel::parameterChanged (const juce::String& id, float value)
{
    if (id == "selected_band_idx")
        selected.exchange (size_t (value) == band);
    else if (id.startsWith ("active"))
        active.exchange (value > 0.5f);
    else if (id.startsWith ("dynamic_on"))
        dynamicOn.exchange (value > 0.5f);
    else if (id.startsWith ("side_Q"))
    {
        sideQ.exchange (double (value));
        qChanged.exchange (true);
    }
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
