// The side-chain overlay of one band: a short bar over the side-chain detection filter's
// bandwidth around the band's side-frequency handle, shown while the band is selected, active
// and dynamic (the curve panel's repaint callback decides and sets the bar's half width).
//
// Threads: construction, destruction, paint and look changes on the message thread;
// the listeners on the thread that writes one of the four watched parameters (atomics only).
#pragma once

#include "gui/UIBase.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace qvpanel
{
class SidePanel : public juce::Component
{
public:
    /** Where the band's side handle is centred across the layer, in pixels. */
    using HandleCentre = std::function<float()>;

    SidePanel (size_t band, const qvp::ParameterRefs& refs, qvgui::UIBase& base);
    ~SidePanel() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;

    /** Replaces the way the handle centre is found (by default from sideFreq on the display
        axis). */
    void setHandleCentre (HandleCentre f) { handleCentre = std::move (f); }

    /** Whether the bar should show: selected, active and dynamic. */
    bool wantsToShow() const noexcept
    {
        return selected.load() && active.load() && dynamicOn.load();
    }

    /** Message thread: takes a changed side Q into the half width for the layer's width. */
    void updateHalfWidth();

    /** The two strips the bar is drawn in, left and right of the handle's gap. */
    std::pair<juce::Rectangle<int>, juce::Rectangle<int>> barStrips() const;

    const size_t band;
    const qvp::BandParameterRefs& bandRefs;
    qvgui::UIBase& uiBase;
    std::atomic<bool> dynamicOn{ false }, selected{ false }, active{ false };
    juce::Colour sideColour;
    std::atomic<double> sideQ{ 0.707 };
    std::atomic<bool> qChanged{ false };
    float halfWidth = 0.0f;

private:
    HandleCentre handleCentre;
    juce::StringArray ids;
    /** The band's dynamicOn and sideQ, selectedBandIdx and the band's active. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidePanel)
};
} // namespace qvpanel
