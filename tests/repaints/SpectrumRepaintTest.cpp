// The spectrum layer on the desktop, composed into one image over an opaque parent: a spectrum
// that moved repaints the strips where it moved and nothing else.
#include "panel/curve/CurvePanel.h"
#include "support/GuiFixture.h"
#include "support/PaintProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace qvpanel;

constexpr int kSpectrumWaitMs = 10000;

/** An opaque parent with a picture of its own. */
struct SpectrumBackdrop : juce::Component
{
    SpectrumBackdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040u), 0.0f, 0.0f,
                                                 juce::Colour (0xff806020u), float (getWidth()),
                                                 float (getHeight()), false));
        g.fillAll();
    }
};

/** A curve panel with the pre spectrum in a backdrop on the desktop, its builder stopped: the
    test makes the passes. */
struct SpectrumOnDesktop
{
    SpectrumOnDesktop()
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
        panel->addAndMakeVisible (probe);
        probe.setBounds (panel->getLocalBounds());
        window = std::make_unique<testsupport::TestWindow> (backdrop, 900, 480);
        probe.waitUntilLeftAlone (kSpectrumWaitMs);
    }

    ~SpectrumOnDesktop()
    {
        window.reset();
        panel->removeChildComponent (&probe);
        backdrop.removeChildComponent (panel.get());
    }

    /** A builder pass that takes the spectra as they stand. */
    void pass()
    {
        panel->fftPanel.analyzer.isFrameReady.store (true);
        panel->buildCurves();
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

    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    SpectrumBackdrop backdrop;
    std::unique_ptr<CurvePanel> panel;
    testsupport::PaintProbe probe;
    std::unique_ptr<testsupport::TestWindow> window;
    double clock = 100.0;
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
