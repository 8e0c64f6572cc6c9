// The conflict layer: shades the frequency regions where the main and side-chain spectra collide
// with a horizontal gradient rebuilt from the conflict analyzer's strengths. It owns the life of
// that analyzer's thread on the editor side: started when the layer is built, stopped (waiting)
// when it goes. Message thread, but for copyShading (any thread: the curve builder draws a copy
// of the shading into the spectrum layer's picture); the analyzer thread reads the gradient ends
// as atomics.
#pragma once

#include "dsp/analyzer/ConflictAnalyzer.h"
#include "gui/UIBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace qvpanel
{
/** The conflict shading as drawn: the gradient and the stretches of it that are not fully
    transparent. Whoever holds one paints it; copies cross threads only under a lock. */
struct ConflictShading
{
    static constexpr size_t kSpanNum = qvdsp::analyzer::ConflictAnalyzer<double>::kConflictNum + 1;

    juce::ColourGradient gradient;
    /** The stretches (as positions 0 ... 1 between the gradient's ends) that are not fully
        transparent: only these are filled, so one conflict region costs a narrow strip. */
    std::array<juce::Range<double>, kSpanNum> spans;
    size_t spanNum = 0;
    /** Whether the layer shows (a copy drawn elsewhere shades nothing while it is hidden). */
    bool shown = false;

    /** Fills the stretches over the height (nothing without a gradient of two stops or more). */
    void paint (juce::Graphics& g, int height) const;

    /** Becomes a copy of other; recolours the gradient in place (without allocating) while its
        stops sit where other's do. */
    void copyFrom (const ConflictShading& other);
};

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

    const juce::ColourGradient& getGradient() const noexcept { return shading.gradient; }

    /** Message thread: while the spectrum layer draws the shading into its picture, this layer
        paints nothing itself. */
    void setShadingComposited (bool composited) noexcept { shadingComposited = composited; }

    /** Any thread: copies the shading into out when it changed since version (which is then
        updated); false when it did not. */
    bool copyShading (ConflictShading& out, int& version);

    /** Any thread: the version of the shading that copyShading hands out. */
    int getShadingVersion() const noexcept { return sharedVersion.load(); }

    qvdsp::analyzer::ConflictAnalyzer<double>& conflictAnalyzer;
    qvgui::UIBase& uiBase;

private:
    /** Message thread: hands the shading over to copyShading. */
    void publishShading();

    ConflictShading shading;
    bool shadingComposited = false;
    /** The shading as last published, under sharedLock. */
    ConflictShading sharedShading;
    juce::SpinLock sharedLock;
    std::atomic<int> sharedVersion{ 0 };
    /** Which inner segments have a stop in conflictGradient. */
    std::array<bool, qvdsp::analyzer::ConflictAnalyzer<double>::kConflictNum> innerStops{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConflictPanel)
};
} // namespace qvpanel
