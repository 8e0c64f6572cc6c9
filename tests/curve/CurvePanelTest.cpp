// The curve panel's builder thread and pacing: nothing is built without a paint, the paths follow
// a painted repaint within a bounded wait, the builder and the frames rest while nothing they
// draw moves and wake for what does, the dB span reaches every layer, and destroying the panel
// while its builder works is safe.
#include "panel/curve/CurvePanel.h"
#include "support/ControllerTestHook.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace qvpanel;

/** The builder runs at low priority: on a busy machine a pass can take a while to be scheduled. */
constexpr int kBuildWaitMs = 10000;

struct PanelRig
{
    PanelRig()
    {
        ui.setFontSize (14.0f);
        auto* active = p.parametersNA.getParameter (qvp::appendSuffix ("active", 1));
        active->setValueNotifyingHost (1.0f);
        set ("bypass", 0.0f);
        panel = std::make_unique<CurvePanel> (p, ui);
        panel->setBounds (0, 0, 1000, 600);
    }

    void set (const char* stem, float plain, size_t band = 1)
    {
        auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, band));
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    /** A vertical-blank tick, then the paint it asked for (if any). */
    void tickAndPaint (double t)
    {
        panel->repaintCallBack (t);
        panel->createComponentSnapshot (panel->getLocalBounds(), false);
    }

    bool hasCurve()
    {
        auto& curve = panel->singlePanels[1]->curve;
        const juce::SpinLock::ScopedLockType holding (curve.pathLock);
        return !curve.displayCurvePath.isEmpty();
    }

    juce::Rectangle<float> curveBounds()
    {
        auto& curve = panel->singlePanels[1]->curve;
        const juce::SpinLock::ScopedLockType holding (curve.pathLock);
        return curve.displayCurvePath.getBounds();
    }

    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    std::unique_ptr<CurvePanel> panel;
};

TEST (CurvePanel, BuildsNothingWithoutAPaint)
{
    PanelRig rig;
    rig.panel->repaintCallBack (100.0); // a repaint is asked for but never painted
    testsupport::pumpMessagesFor (200);
    EXPECT_FALSE (rig.hasCurve());
    EXPECT_TRUE (rig.panel->singlePanels[1]->curve.noCurveYet.load());
}

TEST (CurvePanel, PathsFollowAPaintedRepaint)
{
    PanelRig rig;
    rig.tickAndPaint (100.0);
    ASSERT_TRUE (testsupport::pumpMessagesUntil ([&] { return rig.hasCurve(); }, kBuildWaitMs));

    // A +12 dB peak: after the next painted repaint the curve rises above the centre line.
    const float flatTop = rig.curveBounds().getY();
    rig.set ("gain", 12.0f);
    testsupport::pumpMessagesFor (100);
    EXPECT_EQ (rig.curveBounds().getY(), flatTop) << "no paint, no new path";

    // The display goes on ticking, as a real one does: where one tick's repaint is not granted
    // (on a busy machine the frame before may not have counted as painted yet), a later one is.
    double t = 100.1;
    rig.tickAndPaint (t);
    auto lastTick = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (testsupport::pumpMessagesUntil (
        [&]
        {
            if (rig.curveBounds().getY() < flatTop - 50.0f)
                return true;
            if (juce::Time::getMillisecondCounter() - lastTick >= 50)
            {
                rig.tickAndPaint (t += 0.05);
                lastTick = juce::Time::getMillisecondCounter();
            }
            return false;
        },
        kBuildWaitMs));
}

/** Display ticks until one asks for nothing while the builder and the spectrum analyzer wait.
    A tick that asks for a repaint is painted, and the builder's pass that the paint wakes ends
    before the next tick; the analyzer, when it runs, waits between passes (a worker only just
    started may hand over a spectrum later). */
bool settle (PanelRig& rig, double& t)
{
    auto& panel = *rig.panel;
    auto& analyzer = panel.fftPanel.analyzer;
    const auto analyzerWaits = [&] {
        return !analyzer.isON.load()
               || (analyzer.isThreadRunning() && analyzer.isFrameReady.load());
    };
    for (int tick = 0; tick < 200; ++tick)
    {
        panel.repaintCallBack (t += 0.5);
        if (panel.pacing.isRepaintPending())
        {
            const int before = panel.getBuilderPasses();
            panel.createComponentSnapshot (panel.getLocalBounds(), false);
            if (!testsupport::pumpMessagesUntil ([&] { return panel.getBuilderPasses() > before; },
                                                 kBuildWaitMs))
                return false;
        }
        else if (analyzerWaits())
            return true;
        else if (!testsupport::pumpMessagesUntil (analyzerWaits, kBuildWaitMs))
            return false;
    }
    return false;
}

TEST (CurvePanel, TheBuilderRestsUntilSomethingItDrawsMoves)
{
    PanelRig rig;
    auto& panel = *rig.panel;
    rig.set ("bypass", 1.0f, 3);
    const auto setNA = [&] (const char* id, float plain)
    {
        auto* param = rig.p.parametersNA.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    };
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool wakes;
    };
    const Case cases[]{
        { "a band's frequency", [&] { rig.set ("freq", 2000.0f); }, true },
        { "a band's threshold", [&] { rig.set ("threshold", -30.0f); }, true },
        { "the engine's gain of a band",
          [&] { qvp::ControllerTestHook (rig.p.controller).idealFilters[1].setGain (-7.0); },
          true },
        { "the engine's Q of a band",
          [&] { qvp::ControllerTestHook (rig.p.controller).idealFilters[1].setQ (3.0); }, true },
        { "the engine's gain of a bypassed band",
          [&] { qvp::ControllerTestHook (rig.p.controller).idealFilters[3].setGain (-7.0); },
          false },
        { "a new spectrum",
          [&]
          {
              auto& analyzer = panel.fftPanel.analyzer;
              analyzer.core.isOutReady[0].store (true);
              analyzer.isFrameReady.store (true);
          },
          true },
        { "the spectrum floor", [&] { setNA ("minimum_fft_db", 0.0f); }, true },
        { "the dB span", [&] { setNA ("maximum_db", 1.0f); }, true },
        { "the size", [&] { panel.setSize (900, 500); }, true },
        { "nothing", [] {}, false },
    };
    double t = 100.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // At rest a display tick asks for nothing: no repaint, no builder pass; and the next
        // display tick (the framework's 100 Hz where the display reports no rate) waits the
        // chosen refresh interval, as after a repaint.
        ASSERT_TRUE (settle (rig, t));
        EXPECT_FALSE (panel.pacing.isDue (t + 0.010, rig.ui.getRefreshRateIdx()));

        c.change();
        EXPECT_EQ (panel.hasBuilderWork(), c.wakes);
        // A tick then asks for a frame, painted or not, after which the builder makes its pass.
        panel.repaintCallBack (t += 0.5);
        EXPECT_EQ (panel.pacing.isRepaintPending(), c.wakes);
        if (c.wakes)
        {
            const int before = panel.getBuilderPasses();
            panel.createComponentSnapshot (panel.getLocalBounds(), false);
            EXPECT_TRUE (testsupport::pumpMessagesUntil (
                [&] { return panel.getBuilderPasses() > before; }, kBuildWaitMs));
        }
    }
}

TEST (CurvePanel, TheDbSpanReachesEveryLayer)
{
    PanelRig rig;
    auto* maximum = rig.p.parametersNA.getParameter ("maximum_db");
    maximum->setValueNotifyingHost (1.0f); // "30 dB"
    EXPECT_EQ (rig.panel->sumPanel.sums.maxDB.load(), 30.0f);
    for (auto& panel : rig.panel->singlePanels)
        EXPECT_EQ (panel->curve.maxDB.load(), 30.0f);
}

TEST (CurvePanel, RepaintsArePacedAndBandLayersFollowActive)
{
    PanelRig rig;
    rig.p.parametersNA.getParameter (qvp::appendSuffix ("active", 2))->setValueNotifyingHost (0.0f);
    rig.ui.setRefreshRateIdx (0); // 25 Hz
    rig.tickAndPaint (100.0);
    EXPECT_TRUE (rig.panel->singlePanels[1]->isVisible());
    EXPECT_FALSE (rig.panel->singlePanels[2]->isVisible());
    rig.panel->repaintCallBack (100.039);
    EXPECT_FALSE (rig.panel->pacing.isRepaintPending()) << "39 ms is too early at 25 Hz";
    rig.panel->repaintCallBack (100.040);
    EXPECT_TRUE (rig.panel->pacing.isRepaintPending());
}

TEST (CurvePanel, PaintSkipsALayerWhoseHandOverIsBusyAndResizingLaysOutEveryLayer)
{
    PanelRig rig;
    rig.ui.setIsRenderingHardware (true);
    rig.set ("gain", 12.0f);
    rig.tickAndPaint (100.0);
    ASSERT_TRUE (testsupport::pumpMessagesUntil ([&] { return rig.hasCurve(); }, kBuildWaitMs));
    rig.panel->repaintCallBack (101.0); // shows the band layer

    // Only the band layer is looked at: the sum coincides with the band's curve at its 1 kHz
    // peak, the band's handle sits on it and the grid crosses it, so every other layer is hidden.
    for (auto* layer : rig.panel->getChildren())
        layer->setVisible (layer == &rig.panel->singlePanelHolder);
    const auto peakTop = rig.curveBounds().getY();
    auto countLit = [&]
    {
        juce::Image image (juce::Image::ARGB, 1000, 600, true);
        juce::Graphics g (image);
        rig.panel->paintEntireComponent (g, true);
        int lit = 0;
        for (int x = 0; x < 1000; ++x)
            for (int y = int (peakTop) - 4; y <= int (peakTop) + 4; ++y)
                lit += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return lit;
    };
    {
        auto& curve = rig.panel->singlePanels[1]->curve;
        const juce::SpinLock::ScopedLockType busy (curve.pathLock); // the builder handing over
        EXPECT_EQ (countLit(), 0) << "the paint tries the lock once and moves on";
    }
    EXPECT_GT (countLit(), 0);

    rig.panel->setBounds (0, 0, 500, 300);
    for (auto* layer : rig.panel->getChildren())
        EXPECT_EQ (layer->getBounds(), juce::Rectangle<int> (0, 0, 500, 300));
    for (auto& panel : rig.panel->singlePanels)
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 500, 300));
}

TEST (CurvePanel, DestroyingItWhileItBuildsIsSafe)
{
    for (int round = 0; round < 20; ++round)
    {
        PanelRig rig;
        for (size_t b = 0; b < qvp::kBandNum; ++b)
        {
            auto* active = rig.p.parametersNA.getParameter (qvp::appendSuffix ("active", b));
            active->setValueNotifyingHost (1.0f);
        }
        rig.tickAndPaint (100.0); // wakes the builder; the panel goes at once
    }
}
} // namespace
