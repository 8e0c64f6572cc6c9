// The summed response curves: one per stereo routing (stereo, left, right, mid, side) of the bands
// routed there that are not bypassed, in the colours of the second colour map; only the routings in
// use are painted.
//
// Threads: the listeners on whatever thread writes a band's bypass or lrType (it stores
// atomics only); paint, layout and the look on the message thread; the builder thread works on
// `sums` (see CurveBuilder). Construct and destroy on the message thread, with the builder
// stopped.
#pragma once

#include "dsp/ControllerView.h"
#include "gui/UIBase.h"
#include "panel/curve/CurveBuilder.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace qvpanel
{
class SumPanel : public juce::Component
{
public:
    /** currentFilters: the calculators of the drawn band curves, one per band. */
    SumPanel (const qvp::ParameterRefs& refs, qvgui::UIBase& uiBase,
              qvp::ControllerView<double> controller, BandFilters& currentFilters);
    ~SumPanel() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Whether the engine has a band routed to group that is not bypassed. */
    bool isGroupShown (size_t group) const noexcept;
    juce::Colour getGroupColour (size_t group) const noexcept { return colours[group]; }

    /** What the builder thread works on. */
    SumCurveData sums;

private:
    qvgui::UIBase& uiBase;
    qvp::ControllerView<double> controller;
    std::array<juce::Colour, kRoutingGroups> colours;
    /** Every band's bypass and lrType: store and flag a rebuild. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SumPanel)
};
} // namespace qvpanel
