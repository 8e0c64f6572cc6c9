// A curve panel over an opaque backdrop, with three spectra set and its builder and conflict
// worker stopped, so that a test makes the builder passes and sets the conflicts itself (the
// spectrum image tests). Message thread.
#pragma once

#include "dsp/ControllerView.h"
#include "panel/curve/CurvePanel.h"

#include <cmath>
#include <memory>

namespace testsupport
{
/** An opaque parent whose picture shows where every pixel of it lies. */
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

struct SpectrumPanelRig
{
    SpectrumPanelRig()
    {
        ui.setFontSize (14.0f);
        ui.setIsRenderingHardware (false);
        panel = std::make_unique<qvpanel::CurvePanel> (p, ui);
        panel->stopThread (-1);
        // The conflict worker would write its own strengths (of silence) whenever the panel wakes
        // it, over those a test stores.
        p.controller.view().conflictAnalyzer().stopThread (-1);
        backdrop.setBounds (0, 0, 900, 480);
        backdrop.addAndMakeVisible (*panel);
        panel->setBounds (20, 30, 860, 440);
        panel->fftPanel.analyzer.setInputOn (2, true);
        setSpectra (0);
    }

    ~SpectrumPanelRig() { backdrop.removeChildComponent (panel.get()); }

    /** Spectra that differ from step to step. */
    void setSpectra (int step)
    {
        for (size_t j = 0; j < qvdsp::analyzer::kPointNum; ++j)
        {
            const float x = float (j) + 7.0f * float (step);
            panel->fftPanel.displayDBs[0][j] = -30.0f + 12.0f * std::sin (x * 0.07f);
            panel->fftPanel.displayDBs[1][j] = -36.0f + 9.0f * std::cos (x * 0.05f);
            panel->fftPanel.displayDBs[2][j] = -50.0f + 20.0f * std::sin (x * 0.03f);
        }
    }

    /** A builder pass that takes the spectra as they stand. */
    void pass()
    {
        panel->fftPanel.analyzer.isFrameReady.store (true);
        panel->buildCurves();
    }

    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    SpectrumBackdrop backdrop;
    std::unique_ptr<qvpanel::CurvePanel> panel;
    double clock = 100.0;
};
} // namespace testsupport
