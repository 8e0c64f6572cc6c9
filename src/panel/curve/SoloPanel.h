// The solo overlay: while a band is soloed it shades the parts of the frequency axis that the
// soloed filter does not pass, and it makes sure solo never outlives the selection or the
// editor: selecting another band turns the previous band's solos off, destroying the overlay
// turns every solo off.
//
// Threads: construction, destruction and paint on the message thread; the listener of
// selectedBandIdx on the thread that writes it (atomics and updaters only).
#pragma once

#include "dsp/ControllerView.h"
#include "dsp/chore/ParaUpdater.h"
#include "gui/UIBase.h"
#include "params/ScopedParameterListener.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace qvpanel
{
class SoloPanel : public juce::Component
{
public:
    /** Where a band's handle is centred across the overlay, in pixels: band, side handle. */
    using HandleCentre = std::function<float (size_t, bool)>;

    SoloPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~SoloPanel() override;

    void paint (juce::Graphics& g) override;

    /** Sets every band's solo and sideSolo to 0 now, each within its own gesture. */
    void turnOffSolo();

    /** The shaded ranges (from, to) in pixels for a given handle centre, band type and Q; empty
        ranges are left out. */
    std::vector<juce::Range<float>> shadedRanges (float centre, bool side, int filterType,
                                                  double q);

    /** Replaces the way the handle centres are found (by default from the band's frequency
        parameters on the display axis). */
    void setHandleCentre (HandleCentre f) { handleCentre = std::move (f); }

    const qvp::ParameterRefs& refs;
    qvgui::UIBase& uiBase;
    const qvdsp::filter::IIRFilter<double>& soloFilter;
    qvp::ControllerView<double> controller;

private:
    HandleCentre handleCentre;
    float cachedCentre = 0.0f, cachedHalfWidth = 0.0f;
    double cachedQ = 0.707;
    std::atomic<size_t> selectedBand{ 0 };
    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, qvp::kBandNum> soloUpdaters,
        sideSoloUpdaters;
    /** selectedBandIdx: a band that loses the selection loses its solos. */
    std::unique_ptr<qvp::ScopedParameterListener> selectedBandListener;

    void selectedBandChanged (float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloPanel)
};
} // namespace qvpanel
