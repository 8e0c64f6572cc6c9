// The conflict layer: shades the frequency regions where the main and side-chain spectra collide
// with a horizontal gradient rebuilt from the conflict analyzer's strengths. It owns the life of
// that analyzer's thread on the editor side: started when the layer is built, stopped (waiting)
// when it goes. Message thread only; the analyzer thread reads the gradient ends as atomics.
#pragma once

#include "dsp/analyzer/ConflictAnalyzer.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qvpanel
{
class ConflictPanel : public juce::Component
{
public:
    ConflictPanel (qvdsp::analyzer::ConflictAnalyzer<double>& analyzer, qvgui::UIBase& base);
    ~ConflictPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Message thread, once per display tick: takes a new result into the gradient, wakes the
        analyzer while conflict analysis is on, and shows the layer exactly while it is on and a
        gradient with at least two stops exists. */
    void updateFromAnalyzer();

    /** Rebuilds the gradient from 62 strengths (a strength of 0 or less is transparent). */
    void
    setGradient (const std::array<float, qvdsp::analyzer::ConflictAnalyzer<double>::kConflictNum>&
                     strengths);

    const juce::ColourGradient& getGradient() const noexcept { return conflictGradient; }

    qvdsp::analyzer::ConflictAnalyzer<double>& conflictAnalyzer;
    qvgui::UIBase& uiBase;

private:
    juce::ColourGradient conflictGradient;
    /** The stretches of the gradient (as positions 0 ... 1 between its ends) that are not fully
        transparent: paint fills only these, one conflict region costs a narrow strip. */
    std::array<juce::Range<double>, qvdsp::analyzer::ConflictAnalyzer<double>::kConflictNum + 1>
        shadedSpans;
    size_t shadedSpanNum = 0;
    /** Which inner segments have a stop in conflictGradient. */
    std::array<bool, qvdsp::analyzer::ConflictAnalyzer<double>::kConflictNum> innerStops{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConflictPanel)
};
} // namespace qvpanel
