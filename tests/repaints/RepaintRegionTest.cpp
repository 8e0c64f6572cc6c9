// The curve display on the desktop repaints only what changed: nothing while nothing changes
// (the builder still makes its passes), the old and new extent of a curve that moved, and a band
// layer whose look changed on the message thread.
#include "panel/curve/CurvePanel.h"
#include "support/GuiFixture.h"
#include "support/PaintProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace qvpanel;

constexpr int kWaitMs = 10000; // the builder runs at low priority

using testsupport::PaintProbe;

struct DesktopPanel
{
    DesktopPanel()
    {
        ui.setFontSize (14.0f);
        ui.setIsRenderingHardware (false);
        p.parametersNA.getParameter (qvp::appendSuffix ("active", 1))->setValueNotifyingHost (1.0f);
        set ("bypass", 0.0f);
        panel = std::make_unique<CurvePanel> (p, ui);
        panel->addAndMakeVisible (probe);
        window = std::make_unique<testsupport::TestWindow> (*panel, 860, 440);
        probe.setBounds (panel->getLocalBounds());
        probe.waitUntilLeftAlone (kWaitMs);
    }

    ~DesktopPanel()
    {
        window.reset();
        panel->removeChildComponent (&probe);
    }

    /** One vertical-blank tick, then the message loop until its frame was painted (or counted as
        painted) and the builder's pass after it has ended (or the builder rests with nothing to
        do). */
    bool frame()
    {
        const int passes = panel->repaintTracker.getCompletedPasses();
        clock += 0.05;
        panel->repaintCallBack (clock);
        return testsupport::pumpUntil (
            [&]
            {
                return !panel->pacing.isRepaintPending()
                       && (panel->repaintTracker.getCompletedPasses() > passes
                           || !panel->hasBuilderWork());
            },
            kWaitMs);
    }

    /** Frames until one paints nothing: the display has caught up. */
    bool settle()
    {
        for (int i = 0; i < 50; ++i)
        {
            probe.painted.clear();
            if (!frame())
                return false;
            if (probe.painted.isEmpty())
                return true;
        }
        return false;
    }

    void set (const char* stem, float plain)
    {
        auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, 1));
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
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
    PaintProbe probe;
    std::unique_ptr<testsupport::TestWindow> window;
    double clock = 100.0;
};

TEST (CurveRepaints, NothingWhileNothingChangesAndTheMovedCurveWhenItDoes)
{
    OSTRIVO_REQUIRE_DISPLAY();
    DesktopPanel rig;
    ASSERT_TRUE (rig.settle());
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE (rig.frame()) << "the builder keeps making its passes";
        EXPECT_TRUE (rig.probe.painted.isEmpty()) << "frame " << i;
    }

    // A +12 dB peak: the frames after it repaint the flat line it leaves and the peak it
    // becomes, and keep off the lower half of the display.
    const auto flat = rig.curveBounds();
    rig.set ("gain", 12.0f);
    rig.probe.painted.clear();
    juce::Rectangle<float> peak;
    ASSERT_TRUE (testsupport::pumpUntil (
        [&]
        {
            rig.frame();
            peak = rig.curveBounds();
            return peak.getY() < flat.getY() - 50.0f
                   && rig.probe.painted.containsRectangle (
                       peak.getSmallestIntegerContainer().getIntersection (
                           rig.panel->getLocalBounds()));
        },
        kWaitMs));
    EXPECT_TRUE (rig.probe.painted.containsRectangle (
        flat.getSmallestIntegerContainer().getIntersection (rig.panel->getLocalBounds())));
    EXPECT_FALSE (
        rig.probe.painted.intersectsRectangle ({ 0, int (flat.getBottom()) + 20, 860, 100 }));
    EXPECT_TRUE (rig.settle());
}

TEST (CurveRepaints, ABandLayerWhoseLookChangedIsRepaintedAtTheNextFrame)
{
    OSTRIVO_REQUIRE_DISPLAY();
    DesktopPanel rig;
    ASSERT_TRUE (rig.settle());
    // bypassing fades the band's curve: its path may stay the same, its layer is repainted
    rig.set ("bypass", 1.0f);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rig.panel->singlePanels[1]->isBypassed(); }));
    rig.probe.painted.clear();
    ASSERT_TRUE (rig.frame());
    EXPECT_TRUE (rig.probe.painted.containsRectangle (rig.panel->getLocalBounds()));
}
} // namespace
