// The hub of the response-curve display: owns the 24 response calculators (static, target and
// drawn settings of each band), the band curve layers and the sum layer, runs the builder thread
// "curve panel" that turns the calculators into paths after every painted repaint and whenever
// something it builds from moved (a parameter, the engine's dynamic gain and Q, a spectrum, the
// conflict shading, the layout), and paces the repaints through its vertical-blank callback. A
// display whose picture does not change costs a look at those flags per frame: no repaint, no
// builder pass, no analyzer pass. The other layers (background and grid, spectrum,
// conflict, side-chain, solo, band handles) join it with their own work.
//
// Threads: construction, destruction, paint, layout and repaintCallBack on the message thread;
// the listeners on whatever thread writes one of the display parameters (atomics only); run on
// the builder thread. The destructor stops the builder before any layer goes.
#pragma once

#include "dsp/ControllerView.h"
#include "gui/UIBase.h"
#include "panel/band/ButtonPanel.h"
#include "panel/curve/BackgroundPanel.h"
#include "panel/curve/ConflictPanel.h"
#include "panel/curve/CurveRepaintTracker.h"
#include "panel/curve/FFTPanel.h"
#include "panel/curve/RepaintPacing.h"
#include "panel/curve/SidePanel.h"
#include "panel/curve/SinglePanel.h"
#include "panel/curve/SoloPanel.h"
#include "panel/curve/SumPanel.h"
#include "params/ScopedParameterListener.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace qvpanel
{
class CurvePanel : public juce::Component,
                   public juce::ValueTree::Listener,
                   public juce::ActionListener,
                   public juce::Thread
{
public:
    CurvePanel (PluginProcessor& processor, qvgui::UIBase& uiBase);
    ~CurvePanel() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** The look changed: the picture under the spectra is taken again (the grid follows it). */
    void lookAndFeelChanged() override;

    /** Message thread: the handle layer names the hovered band ("0" to "7", or "-1" for none);
        every band curve but the selected one comes to the front in band order, the hovered one
        included. */
    void actionListenerCallback (const juce::String& message) override;

    /** Builder thread: one pass after each painted repaint until the thread is stopped. */
    void run() override;

    /** Message thread, once per vertical blank while the editor shows: repaints at most once per
        interval of the chosen refresh rate, and never while the previous repaint is pending.
        A frame with nothing to repaint wakes the builder only when it has work (see
        hasBuilderWork); otherwise it is skipped, and the next display tick looks again. */
    void repaintCallBack (double timeStampSeconds);

    /** One builder pass (the builder thread's work; tests and benchmarks call it directly). */
    void buildCurves();

    /** How many passes the builder thread has made (for tests). */
    int getBuilderPasses() const noexcept { return builderPasses.load(); }

    /** Message thread: whether a builder pass would change anything that its last one left: a
        band or the sums raised their rebuild flag, the engine moved the gain or Q of a band that
        is summed, the spectrum analyzer has a new spectrum or is to be started, the conflict
        shading or the layer's layout, floor or colours changed. Changes nothing. */
    bool hasBuilderWork();

    PluginProcessor& processorRef;
    const qvp::ParameterRefs& refs;
    qvgui::UIBase& uiBase;
    qvp::ControllerView<double> controllerRef;

    BandFilters baseFilters, targetFilters, currentFilters;
    // The layers behind the curves: grid, spectra, conflict shading.
    BackgroundPanel backgroundPanel;
    FFTPanel fftPanel;
    ConflictPanel conflictPanel;
    SumPanel sumPanel;
    // Over the curves: the shading of what a soloed band leaves out.
    SoloPanel soloPanel;
    std::array<std::unique_ptr<SinglePanel>, kCurveBands> singlePanels;
    std::array<std::unique_ptr<SidePanel>, kCurveBands> sidePanels;
    juce::Component singlePanelHolder;

    std::atomic<size_t> selectedBandIdx{ 0 };
    size_t previousBandIdx = 9;
    RepaintPacing pacing;
    /** What the next paced repaint covers (see CurveRepaintTracker). */
    CurveRepaintTracker repaintTracker;
    std::atomic<float> physicalPixelScale{ 1.0f };

    // Band handles: the top layer, placed and attached by repaintCallBack.
    ButtonPanel buttonPanel;
    /** After a preset load or host-state restore: every band handle looks at its flags again. */
    void raiseHandleFlags();

private:
    /** Message thread: when the size, the pixel scale, the look or the selected band (the parent
        may paint another picture for it) changed, paints the parent's own picture and the grid
        into the spectrum layer's underlay; the layer composes onto it while it is opaque. Not
        before the panel's first paint, for which the parent has made its picture ready: taken
        earlier, the picture would be made here, at a display tick ahead of that paint. */
    void refreshUnderlay();
    /** Message thread: what starts each painted frame (the physical pixel scale, the tracker). */
    void paintBegins (juce::Graphics& g);
    std::array<float, 5> underlayKey{};
    /** The physical pixel scale of the last paint. */
    float paintScale = 1.0f;
    bool paintedOnce = false;
    std::atomic<int> builderPasses{ 0 };
    int lookChanges = 0;
    /** Raised (any thread) when the spectrum layer's layout, floor or colours changed; the
        builder takes it at the start of a pass. */
    std::atomic<bool> layerChanged{ true };
    /** Message thread: the conflict shading's version when the builder was last woken. */
    int shadingVersionSeen = -1;
    /** Message thread: lets a resting builder's analyzer take the samples that arrived since
        its last pass (it hands over a spectrum only when one changed). */
    void wakeRestingAnalyzer();

    /** Message thread: the horizontal centre of a band's main or side handle as shown, in this
        panel's coordinates. */
    float handleCentreX (size_t band, bool side);

    /** Message thread: marks the layers whose paint state (what they draw besides the builder's
        paths) changed since the last frame, and the overlays that are showing. */
    void markChangedLayers();
    std::array<std::array<float, 6>, kCurveBands> bandStates{};
    std::array<float, kRoutingGroups + 2> sumState{};
    std::array<float, 5> spectrumState{};
    std::array<std::pair<juce::Rectangle<int>, juce::Rectangle<int>>, kCurveBands> sideStrips{};

    /** A frame with nothing to repaint, "painted" at the next dispatch of the message loop. */
    struct EmptyFrame : juce::AsyncUpdater
    {
        explicit EmptyFrame (CurvePanel& p)
            : panel (p)
        {
        }
        void handleAsyncUpdate() override;
        CurvePanel& panel;
    };
    EmptyFrame emptyFrame{ *this };

    /** The listeners' callbacks: any thread, atomics only. */
    void maximumDBChanged (float value);
    void minimumFFTDBChanged (float value);
    void scaleChanged (float value);
    /** selectedBandIdx, scale, maximumDB and minimumFFTDB. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePanel)
};
} // namespace qvpanel
