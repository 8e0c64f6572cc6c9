// Painting the curve panel (the layers it has: eight band curves and the summed curves) at the
// editor's design size and scaled x2, for the renderer that strokes at paint time and for the one
// that fills the builder's outlines. The builder has made every path before the timing starts.
#include "panel/curve/CurvePanel.h"

#include "BenchTime.h"
#include "EightBands.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>

namespace
{
using namespace qvpanel;

struct PaintRig
{
    explicit PaintRig (bool hardware)
    {
        ui.setFontSize (14.287762f);
        ui.setIsRenderingHardware (hardware);
        benchsetup::setEightActiveBands (p);
        panel = std::make_unique<CurvePanel> (p, ui);
        panel->setBounds (0, 0, 1000, 700);
        // One painted repaint wakes the builder; the next paints show its paths.
        panel->repaintCallBack (100.0);
        if (benchtime::isSmokeRun())
        {
            // A smoke run only shows that the paints run through: the builder's pass is made
            // here (that paint is at scale 1, the builder's own until a paint says otherwise),
            // with no paint to wake it and no wait for it.
            panel->buildCurves();
            return;
        }
        panel->createComponentSnapshot (panel->getLocalBounds(), false);
        juce::Thread::sleep (200);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    std::unique_ptr<CurvePanel> panel;
};

void curvePanelPaint (benchmark::State& state)
{
    const int scale = int (state.range (0));
    const bool hardware = state.range (1) != 0;
    PaintRig rig (hardware);
    juce::Image image (juce::Image::ARGB, 1000 * scale, 700 * scale, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (float (scale)));
        rig.panel->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (500, 350));
    }
    state.SetLabel (std::string (hardware ? "stroked" : "outlines")
                    + (scale == 1 ? " 1000x700" : " 2000x1400"));
}

BENCHMARK (curvePanelPaint)
    ->ArgsProduct ({ { 1, 2 }, { 1, 0 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
} // namespace
