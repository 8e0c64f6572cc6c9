// Painting inside the editor with eight active bands: the whole window, the window within the
// curve panel's area (one paced repaint), and the curve panel alone
// (at its place in the main panel, through the editor's scale), at the design size 1000 x 700 and
// at 2000 x 1400, for the renderer that strokes at paint time and the one that fills the
// builder's outlines. The builder has made every path before the timing starts.
#include "editor/EditorGeometry.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchTime.h"
#include "EightBands.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
struct EditorRig
{
    EditorRig (int width, bool hardware)
    {
        benchsetup::setEightActiveBands (p);
        editor.reset (dynamic_cast<PluginEditor*> (p.createEditor()));
        editor->setSize (width, width * 7 / 10);
        auto& curves = editor->getMainPanel().getCurvePanel();
        curves.uiBase.setIsRenderingHardware (hardware);
        // One painted repaint at this size wakes the builder; the next paints show its paths.
        curves.repaintCallBack (100.0);
        if (benchtime::isSmokeRun())
        {
            // A smoke run only shows that the paints run through: the builder's pass is made
            // here, at the pixel scale that paint would have given it, with no paint to wake it
            // and no wait for it.
            if (!hardware)
                curves.physicalPixelScale.store (qvpanel::editorScale (width, width * 7 / 10));
            curves.buildCurves();
            return;
        }
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        juce::Thread::sleep (300);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor p;
    std::unique_ptr<PluginEditor> editor;
};

std::string label (int width, bool hardware)
{
    return std::string (hardware ? "stroked " : "outlines ")
           + (width == 1000 ? "1000x700" : "2000x1400");
}

void editorPaint (benchmark::State& state)
{
    const int width = int (state.range (0));
    const bool hardware = state.range (1) != 0;
    EditorRig rig (width, hardware);
    juce::Image image (juce::Image::ARGB, rig.editor->getWidth(), rig.editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        rig.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (width / 2, width * 7 / 20));
    }
    state.SetLabel (label (width, hardware));
}

void curvePanelInEditorPaint (benchmark::State& state)
{
    const int width = int (state.range (0));
    const bool hardware = state.range (1) != 0;
    EditorRig rig (width, hardware);
    auto& curves = rig.editor->getMainPanel().getCurvePanel();
    const auto area = rig.editor->getLocalArea (&curves, curves.getLocalBounds());
    juce::Image image (juce::Image::ARGB, rig.editor->getWidth(), rig.editor->getHeight(), true);
    const float scale = float (width) / 1000.0f;
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale).translated (float (area.getX()),
                                                                         float (area.getY())));
        curves.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (area.getCentreX(), area.getCentreY()));
    }
    state.SetLabel (label (width, hardware));
}

/** What one paced repaint of the curve panel costs: the window painted within the panel's area,
    the main panel's background under it included. */
void curveAreaRepaint (benchmark::State& state)
{
    const int width = int (state.range (0));
    const bool hardware = state.range (1) != 0;
    EditorRig rig (width, hardware);
    auto& curves = rig.editor->getMainPanel().getCurvePanel();
    const auto area = rig.editor->getLocalArea (&curves, curves.getLocalBounds());
    juce::Image image (juce::Image::ARGB, rig.editor->getWidth(), rig.editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        rig.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (area.getCentreX(), area.getCentreY()));
    }
    state.SetLabel (label (width, hardware));
}

BENCHMARK (editorPaint)
    ->ArgsProduct ({ { 1000, 2000 }, { 1, 0 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
BENCHMARK (curveAreaRepaint)
    ->ArgsProduct ({ { 1000, 2000 }, { 1, 0 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
BENCHMARK (curvePanelInEditorPaint)
    ->ArgsProduct ({ { 1000, 2000 }, { 1, 0 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
} // namespace
