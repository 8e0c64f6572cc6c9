// The spectrum layer: the input ("pre"), output ("post") and side-chain ("side") spectra behind
// the response curves. It switches the pre/post analyzer on while it is visible and off when it is
// hidden or destroyed; the curve builder thread turns the analyzer's results into its paths.
//
// Threads: construction, destruction, paint, layout and visibility on the message thread;
// buildSpectrum on the curve builder thread, which replaces the display paths under pathLock
// (paint only tries the lock once).
#pragma once

#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "gui/UIBase.h"
#include "panel/curve/CurveGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace qvpanel
{
class FFTPanel : public juce::Component
{
public:
    FFTPanel (qvdsp::analyzer::PrePostFFTAnalyzer<double>& analyzer, qvgui::UIBase& base);
    ~FFTPanel() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Builder thread: the spectrum stage of one pass. Takes a finished analyzer frame into the
        work paths, wakes the analyzer through its update, and hands the paths over. hardware: the
        post outline is stroked at paint time; otherwise it is made here with pixelScale as the
        stroke accuracy. Does nothing while every input is off. */
    void buildSpectrum (bool hardware, float pixelScale);

    qvdsp::analyzer::PrePostFFTAnalyzer<double>& analyzer;
    qvgui::UIBase& uiBase;
    juce::Path preWorkPath, postWorkPath, postStrokeWorkPath, sideWorkPath;
    juce::Path preDisplayPath, postDisplayPath, postStrokeDisplayPath, sideDisplayPath;
    juce::SpinLock pathLock;
    AtomicPoint closingPoint1, closingPoint2;
    /** The area whose top edge is 0 dB and whose bottom edge is minimumDB: the same band of the
        layer that the grid's level lines and the scale strip's labels divide into sixths. */
    AtomicCurveArea spectrumArea;
    std::atomic<float> outlineThickness{ 1.0f };
    std::atomic<float> minimumDB{ -72.0f };
    /** Builder thread: the last spectrum taken from each input, below every floor until the
        analyzer hands over its first result. */
    std::array<std::array<float, qvdsp::analyzer::kPointNum>, 3> displayDBs;

private:
    void buildPath (juce::Path& path, const std::array<float, qvdsp::analyzer::kPointNum>& dBs,
                    CurveArea area, float floorDB) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTPanel)
};
} // namespace qvpanel
