// The spectra and the conflict shading composed into one image on the builder thread: over an
// opaque parent the picture is the one the layers paint one by one.
#include "dsp/ControllerView.h"
#include "panel/curve/CurvePanel.h"
#include "support/GuiFixture.h"
#include "support/SpectrumPanelRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using namespace qvpanel;

/** A curve panel in a backdrop, its builder stopped: the test makes the passes. */
struct ComposeRig : testsupport::SpectrumPanelRig
{
    /** The first paint, then a frame: it places the handles and takes the picture under the
        panel. */
    void firstFrame()
    {
        testsupport::snapshot (backdrop, 1.0f);
        panel->repaintCallBack (clock += 1.0);
    }

    /** Conflict shading with a few marked segments. */
    void shadeConflicts (std::initializer_list<size_t> segments = { 20, 21, 45 },
                         float strength = 0.6f)
    {
        auto& conflict = p.controller.view().conflictAnalyzer();
        conflict.setON (true);
        for (size_t i = 0; i < conflict.conflicts.size(); ++i)
            conflict.conflicts[i].store (
                std::find (segments.begin(), segments.end(), i) != segments.end() ? strength
                                                                                  : -1.0f);
        conflict.isConflictReady.store (true);
        panel->conflictPanel.updateFromAnalyzer();
    }
};

/** Pixels whose channels differ by more than tolerance. */
int countDifferingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance
                || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                ++n;
        }
    return n;
}

TEST (SpectrumImage, LooksLikeTheLayersPaintedOneByOne)
{
    for (const bool hardware : { false, true })
    {
        ComposeRig rig;
        rig.ui.setIsRenderingHardware (hardware);
        // Until a pass composes an image, the layers paint one by one.
        rig.pass();
        rig.firstFrame();
        const auto snapshot = [&] { return testsupport::snapshot (rig.backdrop, 1.0f); };
        const auto layered = snapshot();
        rig.shadeConflicts();
        ASSERT_TRUE (rig.panel->conflictPanel.isVisible());
        const auto layeredShaded = snapshot();
        ASSERT_FALSE (rig.panel->fftPanel.isComposing());
        ASSERT_GT (countDifferingPixels (layered, layeredShaded, 3), 1000);

        // The pass composes the image, the next frame lets the layer paint it.
        rig.pass();
        rig.panel->repaintCallBack (rig.clock += 1.0);
        ASSERT_TRUE (rig.panel->fftPanel.isComposing());
        EXPECT_TRUE (rig.panel->fftPanel.isOpaque());
        const auto composed = snapshot();
        // Anti-aliased edges may round apart by a level or two.
        EXPECT_EQ (countDifferingPixels (layeredShaded, composed, 3), 0) << "hardware " << hardware;
        EXPECT_LT (countDifferingPixels (layeredShaded, composed, 0), 900 * 480 / 100);

        // Shading switched off leaves none in the next image.
        rig.p.controller.view().conflictAnalyzer().setON (false);
        rig.panel->repaintCallBack (rig.clock += 1.0);
        rig.pass();
        EXPECT_EQ (countDifferingPixels (layered, snapshot(), 3), 0) << "hardware " << hardware;
    }
}

TEST (SpectrumImage, ComposedPassByPassAsComposedAtOnce)
{
    // Each pass recomposes only what changed in the image it draws into (the one shown two
    // passes ago): after spectra and shading that moved at every pass, the picture is the one
    // a single pass composes from the last of them.
    ComposeRig steps, once;
    const auto snapshot = [] (ComposeRig& rig)
    { return testsupport::snapshot (rig.backdrop, 1.0f); };
    steps.pass();
    steps.firstFrame();
    for (int step = 0; step < 5; ++step)
    {
        steps.setSpectra (step);
        steps.shadeConflicts ({ size_t (20 + step), size_t (40 - 3 * step) },
                              0.2f + 0.15f * float (step));
        steps.pass();
        steps.panel->repaintCallBack (steps.clock += 1.0);
    }
    ASSERT_TRUE (steps.panel->fftPanel.isComposing());

    once.pass();
    once.firstFrame();
    once.setSpectra (4);
    once.shadeConflicts ({ 24, 28 }, 0.8f);
    once.pass();
    once.panel->repaintCallBack (once.clock += 1.0);
    ASSERT_TRUE (once.panel->fftPanel.isComposing());
    EXPECT_EQ (countDifferingPixels (snapshot (steps), snapshot (once), 0), 0);
}

TEST (SpectrumImage, SpectraSwitchedOffLeaveNothingBehind)
{
    // Old spectra must not stay in the picture once every input is off.
    ComposeRig shown, none;
    for (size_t i = 0; i < 3; ++i)
        none.panel->fftPanel.analyzer.setInputOn (i, false);
    for (auto* rig : { &shown, &none })
    {
        rig->pass();
        rig->firstFrame();
        rig->pass();
        rig->panel->repaintCallBack (rig->clock += 1.0);
    }
    const auto snapshot = [] (ComposeRig& rig)
    { return testsupport::snapshot (rig.backdrop, 1.0f); };
    ASSERT_TRUE (shown.panel->fftPanel.isComposing());
    ASSERT_GT (countDifferingPixels (snapshot (shown), snapshot (none), 3), 1000);

    for (size_t i = 0; i < 3; ++i)
        shown.panel->fftPanel.analyzer.setInputOn (i, false);
    shown.pass();
    shown.panel->repaintCallBack (shown.clock += 1.0);
    EXPECT_EQ (countDifferingPixels (snapshot (shown), snapshot (none), 0), 0);
}

TEST (SpectrumImage, ThePictureBelowWaitsForTheFirstPaint)
{
    // Frames before the panel's first paint compose nothing: the parent's picture is made
    // ready for that paint, not at a display tick ahead of it.
    ComposeRig rig;
    for (int i = 0; i < 2; ++i)
    {
        rig.panel->repaintCallBack (rig.clock += 1.0);
        rig.pass();
    }
    EXPECT_FALSE (rig.panel->fftPanel.isComposing());
    rig.firstFrame();
    rig.pass();
    EXPECT_TRUE (rig.panel->fftPanel.isComposing());
}
} // namespace
