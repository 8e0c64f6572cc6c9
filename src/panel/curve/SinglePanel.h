// The curve layer of one band: keeps the band's three response calculators in step with its
// parameters, holds the curve and threshold line that the curve builder makes for it, and paints
// them in the band's colour (faded while the band is bypassed; the threshold line only while the
// band is selected). It never takes the mouse.
//
// Threads: the listeners and setScale on whatever thread writes a parameter (they store
// atomics and raise flags only); paint, layout and the look on the message thread; the builder
// thread works on `curve` (see CurveBuilder). Construct and destroy on the message thread, with
// the builder stopped.
#pragma once

#include "dsp/ControllerView.h"
#include "dsp/chore/RealtimeAsyncUpdater.h"
#include "gui/UIBase.h"
#include "panel/curve/CurveBuilder.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace qvpanel
{
class SinglePanel : public juce::Component, private qvdsp::chore::RealtimeAsyncUpdater
{
public:
    using BandRef = qvp::ParameterRef qvp::BandParameterRefs::*;
    /** The band parameters this layer follows besides the selected band and its active flag. */
    static constexpr std::array<BandRef, 11> kFollowed{
        &qvp::BandParameterRefs::bypass,     &qvp::BandParameterRefs::lrType,
        &qvp::BandParameterRefs::dynamicOn,  &qvp::BandParameterRefs::fType,
        &qvp::BandParameterRefs::slope,      &qvp::BandParameterRefs::freq,
        &qvp::BandParameterRefs::gain,       &qvp::BandParameterRefs::q,
        &qvp::BandParameterRefs::targetGain, &qvp::BandParameterRefs::targetQ,
        &qvp::BandParameterRefs::threshold
    };

    SinglePanel (size_t band, const qvp::ParameterRefs& refs, qvgui::UIBase& uiBase,
                 qvp::ControllerView<double> controller, IdealFilter& baseFilter,
                 IdealFilter& targetFilter, IdealFilter& currentFilter);
    ~SinglePanel() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The global gain scale as a factor (scale / 100). */
    void setScale (double scale) noexcept;

    size_t getBand() const noexcept { return band; }
    bool isSelected() const noexcept { return selected.load(); }
    bool isBypassed() const noexcept { return curve.bypassed.load(); }
    bool isDynamicOn() const noexcept { return dynamicOn.load(); }
    float getCurveThickness() const noexcept { return curve.curveThickness.load(); }
    juce::Colour getCurveColour() const noexcept { return curveColour; }

    /** What the builder thread works on. */
    BandCurveData curve;

private:
    /** Indices of the followed parameters: kFollowed's own, then the selected band and the
        band's active flag. */
    enum Followed : size_t
    {
        kBypass = 0,
        kLRType,
        kDynamicOn,
        kFType,
        kSlope,
        kFreq,
        kGain,
        kQ,
        kTargetGain,
        kTargetQ,
        kThreshold,
        kSelected,
        kActive
    };
    static_assert (kSelected == kFollowed.size());

    /** Any thread: stores a followed parameter's new value and flags a rebuild. */
    void parameterChanged (size_t which, float value);
    void handleAsyncUpdate() override;
    void updateThickness();
    /** Stores the scaled static gain in the base calculator and the drawn one. */
    void setStaticGain (double rawGain, double scale) noexcept;

    size_t band;
    qvgui::UIBase& uiBase;
    qvp::ControllerView<double> controller;

    std::atomic<bool> dynamicOn{ false }, selected{ false };
    std::atomic<double> scale{ 1.0 };
    juce::RangedAudioParameter* thresholdParameter = nullptr;
    juce::Colour curveColour;
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SinglePanel)
};
} // namespace qvpanel
