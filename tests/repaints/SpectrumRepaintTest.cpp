// The spectrum layer on the desktop, composed into one image over an opaque parent: a spectrum
// that moved repaints the strips where it moved and nothing else.
#include "panel/curve/CurvePanel.h"
#include "support/GuiFixture.h"
#include "support/PaintProbe.h"
#include "support/SpectrumPanelRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace qvpanel;

constexpr int kSpectrumWaitMs = 10000;

/** A curve panel with the pre spectrum in a backdrop on the desktop, its builder stopped: the
    test makes the passes. */
struct SpectrumOnDesktop : testsupport::SpectrumPanelRig
{
    SpectrumOnDesktop()
    {
        panel->addAndMakeVisible (probe);
        probe.setBounds (panel->getLocalBounds());
        window = std::make_unique<testsupport::TestWindow> (backdrop, 900, 480);
        probe.waitUntilLeftAlone (kSpectrumWaitMs);
    }

    ~SpectrumOnDesktop()
    {
        window.reset();
        panel->removeChildComponent (&probe);
    }

    /** One display tick with what it paints collected in the probe, then a builder pass. */
    bool frame()
    {
        probe.painted.clear();
        panel->repaintCallBack (clock += 0.05);
        const bool painted = testsupport::pumpUntil (
            [&] { return !panel->pacing.isRepaintPending(); }, kSpectrumWaitMs);
        pass();
        return painted;
    }

    testsupport::PaintProbe probe;
    std::unique_ptr<testsupport::TestWindow> window;
};

TEST (SpectrumRepaints, ANewSpectrumRepaintsWhereItMoved)
{
    OSTRIVO_REQUIRE_DISPLAY();
    SpectrumOnDesktop rig;
    bool settled = false;
    for (int i = 0; i < 50 && !settled; ++i)
        settled = rig.frame() && rig.probe.painted.isEmpty() && rig.panel->fftPanel.isComposing();
    ASSERT_TRUE (settled);

    // A peak 20 dB up over points 120 ... 125 (x 413 ... 430 of 860).
    for (size_t j = 120; j <= 125; ++j)
        rig.panel->fftPanel.displayDBs[0][j] += 20.0f;
    rig.pass();
    ASSERT_TRUE (rig.frame());
    const float top = 14.0f + (440.0f - 28.0f) * (rig.panel->fftPanel.displayDBs[0][122] / -72.0f);
    EXPECT_TRUE (rig.probe.painted.containsRectangle ({ 414, int (top) + 1, 15, 10 }));
    EXPECT_FALSE (rig.probe.painted.intersectsRectangle ({ 0, 0, 330, 440 }));
    EXPECT_FALSE (rig.probe.painted.intersectsRectangle ({ 520, 0, 340, 440 }));
    ASSERT_TRUE (rig.frame());
    EXPECT_TRUE (rig.probe.painted.isEmpty()) << "nothing moved since";
}
} // namespace
