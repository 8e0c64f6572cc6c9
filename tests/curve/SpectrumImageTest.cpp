// The spectra and the conflict shading composed into one image on the builder thread: over an
// opaque parent the picture is the one the layers paint one by one, and a new spectrum repaints
// where it moved.
#include "panel/curve/CurvePanel.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace qvpanel;

/** An opaque parent whose picture shows where every pixel of it lies. */
struct Backdrop : juce::Component
{
    Backdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040u), 0.0f, 0.0f,
                                                 juce::Colour (0xff806020u), float (getWidth()),
                                                 float (getHeight()), false));
        g.fillAll();
    }
};

/** A curve panel in a backdrop, its builder stopped: the test makes the passes. */
struct Rig
{
    Rig()
    {
        ui.setFontSize (14.0f);
        ui.setIsRenderingHardware (false);
        panel = std::make_unique<CurvePanel> (p, ui);
        panel->stopThread (-1);
        backdrop.setBounds (0, 0, 900, 480);
        backdrop.addAndMakeVisible (*panel);
        panel->setBounds (20, 30, 860, 440);
        auto& analyzer = panel->fftPanel.analyzer;
        analyzer.setInputOn (2, true);
        for (size_t j = 0; j < qvdsp::analyzer::kPointNum; ++j)
        {
            const float x = float (j);
            panel->fftPanel.displayDBs[0][j] = -30.0f + 12.0f * std::sin (x * 0.07f);
            panel->fftPanel.displayDBs[1][j] = -36.0f + 9.0f * std::cos (x * 0.05f);
            panel->fftPanel.displayDBs[2][j] = -50.0f + 20.0f * std::sin (x * 0.03f);
        }
    }

    ~Rig() { backdrop.removeChildComponent (panel.get()); }

    /** A builder pass that takes the spectra as they stand. */
    void pass()
    {
        panel->fftPanel.analyzer.isFrameReady.store (true);
        panel->buildCurves();
    }

    /** Conflict shading with a few marked segments. */
    void shadeConflicts()
    {
        auto& conflict = p.controller.conflictAnalyzer;
        conflict.setON (true);
        for (size_t i = 0; i < conflict.conflicts.size(); ++i)
            conflict.conflicts[i].store (i == 20 || i == 21 || i == 45 ? 0.6f : -1.0f);
        conflict.isConflictReady.store (true);
        panel->conflictPanel.updateFromAnalyzer();
    }

    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    Backdrop backdrop;
    std::unique_ptr<CurvePanel> panel;
    double clock = 100.0;
};

/** Pixels whose channels differ by more than tolerance. */
int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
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
        Rig rig;
        rig.ui.setIsRenderingHardware (hardware);
        // The first frame places the handles and takes the picture under the panel; until a
        // pass composes an image, the layers paint one by one.
        rig.pass();
        rig.panel->repaintCallBack (rig.clock += 1.0);
        const auto snapshot = [&] { return testsupport::snapshot (rig.backdrop, 1.0f); };
        const auto layered = snapshot();
        rig.shadeConflicts();
        ASSERT_TRUE (rig.panel->conflictPanel.isVisible());
        const auto layeredShaded = snapshot();
        ASSERT_FALSE (rig.panel->fftPanel.isComposing());
        ASSERT_GT (differingPixels (layered, layeredShaded, 3), 1000);

        // The pass composes the image, the next frame lets the layer paint it.
        rig.pass();
        rig.panel->repaintCallBack (rig.clock += 1.0);
        ASSERT_TRUE (rig.panel->fftPanel.isComposing());
        EXPECT_TRUE (rig.panel->fftPanel.isOpaque());
        const auto composed = snapshot();
        // Anti-aliased edges may round apart by a level or two.
        EXPECT_EQ (differingPixels (layeredShaded, composed, 3), 0) << "hardware " << hardware;
        EXPECT_LT (differingPixels (layeredShaded, composed, 0), 900 * 480 / 100);

        // Shading switched off leaves none in the next image.
        rig.p.controller.conflictAnalyzer.setON (false);
        rig.panel->repaintCallBack (rig.clock += 1.0);
        rig.pass();
        EXPECT_EQ (differingPixels (layered, snapshot(), 3), 0) << "hardware " << hardware;
    }
}

/** The top child of the panel: collects the areas it is painted with. */
struct PaintProbe : juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override { painted.add (g.getClipBounds()); }
    juce::RectangleList<int> painted;
};

TEST (SpectrumImage, ANewSpectrumRepaintsWhereItMoved)
{
    OSTRIVO_REQUIRE_DISPLAY();
    Rig rig;
    PaintProbe probe;
    rig.panel->addAndMakeVisible (probe);
    probe.setBounds (rig.panel->getLocalBounds());
    testsupport::TestWindow window (rig.backdrop, 900, 480);
    const auto frame = [&]
    {
        probe.painted.clear();
        rig.panel->repaintCallBack (rig.clock += 0.05);
        const bool painted =
            testsupport::pumpUntil ([&] { return !rig.panel->pacing.isRepaintPending(); }, 10000);
        rig.pass();
        return painted;
    };
    bool settled = false;
    for (int i = 0; i < 50 && !settled; ++i)
        settled = frame() && probe.painted.isEmpty() && rig.panel->fftPanel.isComposing();
    ASSERT_TRUE (settled);

    // A peak 20 dB up over points 120 ... 125 (x 413 ... 430 of 860).
    for (size_t j = 120; j <= 125; ++j)
        rig.panel->fftPanel.displayDBs[0][j] += 20.0f;
    rig.pass();
    ASSERT_TRUE (frame());
    const float top = 14.0f + (440.0f - 28.0f) * (rig.panel->fftPanel.displayDBs[0][122] / -72.0f);
    EXPECT_TRUE (probe.painted.containsRectangle ({ 414, int (top) + 1, 15, 10 }));
    EXPECT_FALSE (probe.painted.intersectsRectangle ({ 0, 0, 330, 440 }));
    EXPECT_FALSE (probe.painted.intersectsRectangle ({ 520, 0, 340, 440 }));
    ASSERT_TRUE (frame());
    EXPECT_TRUE (probe.painted.isEmpty()) << "nothing moved since";
    rig.panel->removeChildComponent (&probe);
}
} // namespace
