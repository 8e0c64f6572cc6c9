// The layers behind and beside the curves: the grid image, the scale strip and the spectrum area
// it labels, the conflict shading, and the analyzer threads the display switches on and off.
#include "dsp/ControllerView.h"
#include "panel/curve/CurvePanel.h"
#include "panel/curve/GridPanel.h"
#include "panel/curve/ScalePanel.h"
#include "panel/curve/SoloPanel.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace
{
using namespace qvpanel;

/** The number of this process's threads. The analyzers' names are longer than the 15
    characters the system keeps, so their threads are told by the analyzers' own state, and the
    process's thread count shows that nothing is left behind. */
int countTasks()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

bool isTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

struct Rig
{
    Rig() { ui.setFontSize (14.0f); }
    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
};

TEST (GridPanel, LinesAndLabelsSitWhereTheFrequenciesAre)
{
    Rig rig;
    GridPanel grid (rig.ui);
    grid.setBounds (0, 0, 1000, 400);

    // The 20 kHz line lies at ln (2000) / ln (2200) of the width, its label area 35 px left of it.
    const auto& labels = grid.getLabelAreas();
    EXPECT_NEAR (labels[9].getX(), 987.6f - 35.0f, 0.1f);
    EXPECT_NEAR (labels[0].getX(), 1000.0f * std::log (2.0f) / std::log (2200.0f) - 35.0f, 0.1f);
    for (const auto& area : labels)
    {
        EXPECT_GE (area.getX(), 0.0f);
        EXPECT_LE (area.getRight(), 1000.0f);
    }

    // Labelled lines (the 20 kHz one centred on 987.6) and unlabelled ones (300 Hz), all
    // stopping 13 px above the bottom; six level lines in sixths of the height less 2F.
    const auto& major = grid.getMajorLines();
    EXPECT_TRUE (major.containsPoint ({ 987.6f, 170.0f }));
    EXPECT_FALSE (major.containsPoint ({ 987.6f, 400.0f - 12.0f }));
    EXPECT_FALSE (major.containsPoint ({ 989.0f, 170.0f }));
    const float x300 = 1000.0f * std::log (30.0f) / std::log (2200.0f);
    EXPECT_TRUE (grid.getMinorLines().containsPoint ({ x300, 170.0f }));
    EXPECT_FALSE (major.containsPoint ({ x300, 170.0f }));
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE (major.containsPoint ({ 500.0f, 14.0f + float (k) / 6.0f * (400.0f - 28.0f) }))
            << k;
    EXPECT_FALSE (major.containsPoint ({ 500.0f, 400.0f - 14.0f })) << "no line at -maxDB";
    EXPECT_FALSE (isTransparent (grid.getGridImage()));
}

TEST (GridPanel, IsEmptyWhenTheGridColourIsTransparent)
{
    Rig rig;
    rig.ui.setColourByIdx (rig.ui.getColourByIdx (qvgui::gridColour).withAlpha (0.0f),
                           qvgui::gridColour);
    GridPanel grid (rig.ui);
    grid.setBounds (0, 0, 300, 200);
    EXPECT_TRUE (isTransparent (grid.getGridImage()));
}

TEST (GridPanel, RendersOnResizeAndOnALookChangeOnly)
{
    Rig rig;
    GridPanel grid (rig.ui);
    grid.setBounds (0, 0, 300, 200);
    EXPECT_EQ (grid.getRenderCount(), 1);
    grid.repaint();
    grid.createComponentSnapshot (grid.getLocalBounds());
    grid.setBounds (0, 0, 300, 200);
    EXPECT_EQ (grid.getRenderCount(), 1) << "painting or an unchanged size renders nothing";

    // The editor scales the panel instead of resizing it: a colour change has to show anyway.
    const auto before = grid.getGridImage().createCopy();
    rig.ui.setColourByIdx (juce::Colours::yellow, qvgui::textColour);
    grid.sendLookAndFeelChange();
    EXPECT_EQ (grid.getRenderCount(), 2);
    EXPECT_FALSE (sameImage (before, grid.getGridImage()));
}

TEST (ScalePanel, BoxesWriteTheParametersAndTheLabelsFollow)
{
    Rig rig;
    ScalePanel scale (rig.p.parameterRefs.na, rig.ui);
    scale.setBounds (0, 0, 57, 431);
    EXPECT_EQ (scale.getMaxDB(), 12.0f);
    EXPECT_EQ (scale.getMinFFTDB(), -72.0f);
    const juce::StringArray left12{ "8", "4", "0", "-4", "-8" };
    const juce::StringArray right72{ "-12", "-24", "-36", "-48", "-60" };
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ (scale.getLeftLabel (row), left12[row]);
        EXPECT_EQ (scale.getRightLabel (row), right72[row]);
    }

    scale.getMaxDBBox().getBox().setSelectedItemIndex (2);  // "30 dB"
    scale.getMinFFTBox().getBox().setSelectedItemIndex (3); // "-120 dB"
    testsupport::pumpMessagesUntil ([&] { return scale.getMinFFTDB() == -120.0f; });
    EXPECT_EQ (rig.p.parametersNA.getRawParameterValue ("maximum_db")->load(), 2.0f);
    EXPECT_EQ (rig.p.parametersNA.getRawParameterValue ("minimum_fft_db")->load(), 3.0f);
    const juce::StringArray left30{ "20", "10", "0", "-10", "-20" };
    const juce::StringArray right120{ "-20", "-40", "-60", "-80", "-100" };
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ (scale.getLeftLabel (row), left30[row]);
        EXPECT_EQ (scale.getRightLabel (row), right120[row]);
    }

    // And back from the parameter to the box.
    rig.p.parametersNA.getParameter ("maximum_db")->setValueNotifyingHost (0.0f); // "6 dB"
    testsupport::pumpMessagesUntil ([&] { return scale.getMaxDB() == 6.0f; });
    EXPECT_EQ (scale.getLeftLabel (0), "4");
}

TEST (ScalePanel, NoSelectionKeepsTheValuesInsideTheTables)
{
    Rig rig;
    // A saved floor other than the default, so the first attachment's callback runs while the
    // other box still has nothing selected.
    rig.p.parametersNA.getParameter ("minimum_fft_db")->setValueNotifyingHost (1.0f);
    ScalePanel scale (rig.p.parameterRefs.na, rig.ui);
    EXPECT_EQ (scale.getMinFFTDB(), -120.0f);
    EXPECT_EQ (scale.getMaxDB(), 12.0f);

    scale.getMaxDBBox().getBox().setSelectedId (0, juce::dontSendNotification);
    scale.getMinFFTBox().getBox().setSelectedId (0, juce::dontSendNotification);
    ASSERT_EQ (scale.getMinFFTBox().getBox().getSelectedItemIndex(), -1);
    scale.refreshScale();
    EXPECT_EQ (scale.getMaxDB(), 12.0f);
    EXPECT_EQ (scale.getMinFFTDB(), -120.0f);
}

TEST (FFTPanel, SpectrumLevelsMeetTheLabelledGridLines)
{
    // The grid's level line k lies at F + k/6 (H - 2F); the scale strip labels it k/6 of the
    // floor. The spectrum must place that level on that line.
    Rig rig;
    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 860, 440);
    const float f = rig.ui.getFontSize(), h = 440.0f;
    const auto area = panel->fftPanel.spectrumArea.load();
    for (const float floorDB : { -60.0f, -72.0f, -96.0f, -120.0f })
        for (int k = 1; k <= 5; ++k)
        {
            const float level = float (juce::roundToInt (float (k) / 6.0f * floorDB));
            const float lineY = f + float (k) / 6.0f * (h - 2.0f * f);
            const float spectrumY = area.y + area.height * level / floorDB;
            EXPECT_NEAR (spectrumY, lineY, 1.0f) << floorDB << " dB, line " << k;
        }
}

TEST (ConflictPanel, StaysHiddenUntilAGradientExists)
{
    Rig rig;
    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 860, 440);
    auto& conflict = panel->conflictPanel;
    rig.p.controller.view().conflictAnalyzer().setON (true);
    rig.p.controller.view().conflictAnalyzer().isConflictReady.store (false);
    conflict.updateFromAnalyzer();
    EXPECT_FALSE (conflict.isVisible()) << "on, but no result yet";
    conflict.createComponentSnapshot (conflict.getLocalBounds()); // paints nothing, safely

    for (auto& c : rig.p.controller.view().conflictAnalyzer().conflicts)
        c.store (-1.0f);
    rig.p.controller.view().conflictAnalyzer().isConflictReady.store (true);
    conflict.updateFromAnalyzer();
    EXPECT_TRUE (conflict.isVisible());
    rig.p.controller.view().conflictAnalyzer().setON (false);
    conflict.updateFromAnalyzer();
    EXPECT_FALSE (conflict.isVisible());
}

TEST (ConflictPanel, AConflictInOneSegmentShows)
{
    Rig rig;
    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 620, 440);
    std::array<float, 62> strengths{};
    strengths.fill (-1.0f);
    strengths[30] = 0.5f;
    panel->conflictPanel.setGradient (strengths);
    const auto& gradient = panel->conflictPanel.getGradient();
    // Segment 30 covers 300 ... 310 px of 620; its centre is shaded at half of full red.
    EXPECT_NEAR (gradient.getColourAtPosition (30.5 / 62.0).getAlpha(), 128, 1);
    EXPECT_EQ (gradient.getColourAtPosition (28.5 / 62.0).getAlpha(), 0);
    EXPECT_EQ (gradient.getColourAtPosition (0.0).getAlpha(), 0);
    EXPECT_EQ (gradient.point2.x, 620.0f);
}

TEST (ConflictPanel, NewStrengthsOnTheSameSegmentsRecolourTheGradient)
{
    Rig rig;
    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 620, 440);
    std::array<float, 62> strengths{};
    strengths.fill (-1.0f);
    for (const float v : { 0.5f, 0.25f, 0.75f })
    {
        strengths[0] = v;
        strengths[30] = v;
        panel->conflictPanel.setGradient (strengths);
        const auto& gradient = panel->conflictPanel.getGradient();
        EXPECT_EQ (gradient.getNumColours(), 6); // both ends, 1, 29, 30, 31
        EXPECT_NEAR (gradient.getColourAtPosition (30.5 / 62.0).getAlpha(), 255.0f * v, 1.0f);
        EXPECT_NEAR (gradient.getColourAtPosition (0.0).getAlpha(), 255.0f * v, 1.0f);
        EXPECT_EQ (gradient.getColourAtPosition (28.5 / 62.0).getAlpha(), 0);
    }
}

TEST (ConflictPanel, PaintsWhatTheWholeGradientWouldShow)
{
    // The layer fills only the stretches that are not transparent; the picture must be the same
    // as that of its gradient over the whole layer.
    Rig rig;
    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 613, 60);
    auto& conflict = panel->conflictPanel;
    const std::vector<std::vector<std::pair<size_t, float>>> cases{
        {},
        { { 30, 0.5f } },
        { { 0, 0.75f }, { 1, 0.2f } },
        { { 61, 0.3f } },
        { { 5, 0.1f }, { 6, 0.75f }, { 7, 0.4f }, { 40, 0.6f }, { 43, 0.02f } },
    };
    for (const auto& marks : cases)
    {
        std::array<float, 62> strengths{};
        strengths.fill (-1.0f);
        for (const auto& [i, v] : marks)
            strengths[i] = v;
        conflict.setGradient (strengths);

        juce::Image expected (juce::Image::ARGB, 613, 60, true);
        {
            juce::Graphics g (expected);
            g.setGradientFill (conflict.getGradient());
            g.fillRect (expected.getBounds());
        }
        juce::Image painted (juce::Image::ARGB, 613, 60, true);
        {
            juce::Graphics g (painted);
            conflict.paintEntireComponent (g, false);
        }
        EXPECT_TRUE (sameImage (painted, expected)) << marks.size() << " marked segments";
    }
}

TEST (AnalyzerThreads, RunOnlyWhileTheirLayersWant)
{
    Rig rig;
    rig.p.prepareToPlay (48000.0, 256);
    auto& spectrum = rig.p.controller.view().prePostAnalyzer();
    auto& conflict = rig.p.controller.view().conflictAnalyzer();
    testsupport::pumpMessagesFor (50);
    const int baseline = countTasks();
    ASSERT_FALSE (spectrum.isThreadRunning());
    ASSERT_FALSE (conflict.isThreadRunning());

    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 860, 440);
    EXPECT_TRUE (conflict.isThreadRunning()) << "from the conflict layer on";
    EXPECT_FALSE (spectrum.isThreadRunning()) << "not before the first builder pass";

    // The spectrum analyzer starts with the first builder pass after a paint.
    panel->repaintCallBack (100.0);
    panel->createComponentSnapshot (panel->getLocalBounds(), false);
    EXPECT_TRUE (testsupport::pumpMessagesUntil ([&] { return spectrum.isThreadRunning(); }));
    EXPECT_EQ (countTasks(), baseline + 3) << "builder, conflict and spectrum threads";

    // Hiding the spectrum layer stops it; showing it again restarts it on the next pass.
    panel->fftPanel.setVisible (false);
    EXPECT_TRUE (testsupport::pumpMessagesUntil ([&] { return !spectrum.isThreadRunning(); }));
    panel->fftPanel.setVisible (true);
    testsupport::pumpMessagesFor (50);
    EXPECT_FALSE (spectrum.isThreadRunning()) << "showing alone starts nothing";
    panel->repaintCallBack (101.0);
    panel->createComponentSnapshot (panel->getLocalBounds(), false);
    EXPECT_TRUE (testsupport::pumpMessagesUntil ([&] { return spectrum.isThreadRunning(); }));

    panel.reset();
    EXPECT_FALSE (conflict.isThreadRunning()) << "stopped before the layer goes";
    EXPECT_TRUE (testsupport::pumpMessagesUntil (
        [&] { return !spectrum.isThreadRunning() && countTasks() == baseline; }));

    // Opened and closed quickly, several times: nothing is left running.
    for (int i = 0; i < 5; ++i)
    {
        auto again = std::make_unique<CurvePanel> (rig.p, rig.ui);
        again->setBounds (0, 0, 860, 440);
        again->repaintCallBack (200.0 + i);
        again->createComponentSnapshot (again->getLocalBounds(), false);
        testsupport::pumpMessagesFor (i * 5);
    }
    EXPECT_TRUE (testsupport::pumpMessagesUntil (
        [&]
        {
            return !spectrum.isThreadRunning() && !conflict.isThreadRunning()
                   && countTasks() == baseline;
        }));
}

TEST (SoloPanel, ShadesWhatTheSoloedBandLeavesOut)
{
    Rig rig;
    SoloPanel solo (rig.p, rig.ui);
    solo.setBounds (0, 0, 1000, 300);
    // Q = 1: the band edges lie asinh (0.5) / ln (2200) = 0.06253 of the width from the centre.
    const float hw = 62.53f;
    struct Case
    {
        bool side;
        int type;
        double q;
        std::vector<std::pair<float, float>> ranges;
    };
    const std::vector<Case> cases{
        { false, 3, 0.707, { { 0.0f, 400.0f } } },    // low pass: left of the handle
        { false, 2, 0.707, { { 0.0f, 400.0f } } },    // high shelf
        { false, 1, 0.707, { { 400.0f, 1000.0f } } }, // low shelf: right of it
        { false, 4, 0.707, { { 400.0f, 1000.0f } } }, // high pass
        { false, 7, 0.707, {} },                      // tilt: nothing
        { false, 0, 1.0, { { 0.0f, 400.0f - hw }, { 400.0f + hw, 1000.0f } } },
        { true, 3, 1.0, { { 0.0f, 400.0f - hw }, { 400.0f + hw, 1000.0f } } },
        { false, 0, 0.001, {} }, // a bandwidth past both edges
    };
    for (const auto& c : cases)
    {
        const auto ranges = solo.shadedRanges (400.0f, c.side, c.type, c.q);
        ASSERT_EQ (ranges.size(), c.ranges.size()) << "type " << c.type << " q " << c.q;
        for (size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_NEAR (ranges[i].getStart(), c.ranges[i].first, 0.05f) << "type " << c.type;
            EXPECT_NEAR (ranges[i].getEnd(), c.ranges[i].second, 0.05f) << "type " << c.type;
        }
    }
}

TEST (SoloPanel, SolosEndWithTheSelectionAndTheOverlay)
{
    Rig rig;
    auto* selected = rig.p.parametersNA.getParameter ("selected_band_idx");
    selected->setValueNotifyingHost (selected->convertTo0to1 (3.0f));
    auto solo = std::make_unique<SoloPanel> (rig.p, rig.ui);
    auto* solo3 = rig.p.parameters.getParameter ("solo03");
    auto* sideSolo3 = rig.p.parameters.getParameter ("side_solo03");

    solo3->setValueNotifyingHost (1.0f);
    selected->setValueNotifyingHost (selected->convertTo0to1 (3.0f));
    testsupport::pumpMessagesFor (50);
    EXPECT_EQ (solo3->getValue(), 1.0f) << "the same band again changes nothing";

    sideSolo3->setValueNotifyingHost (1.0f);
    selected->setValueNotifyingHost (selected->convertTo0to1 (5.0f));
    EXPECT_TRUE (testsupport::pumpMessagesUntil (
        [&] { return solo3->getValue() == 0.0f && sideSolo3->getValue() == 0.0f; }));

    rig.p.parameters.getParameter ("solo05")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (rig.p.controller.view().isSoloOn());
    solo.reset();
    EXPECT_EQ (rig.p.parameters.getParameter ("solo05")->getValue(), 0.0f);
    EXPECT_FALSE (rig.p.controller.view().isSoloOn());
}

TEST (SidePanel, TheBarSpansTheDetectionBandForTheSelectedDynamicBandOnly)
{
    Rig rig;
    auto set = [&] (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float v)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    set (rig.p.parametersNA, "selected_band_idx", 2.0f);
    set (rig.p.parametersNA, "active02", 1.0f);
    set (rig.p.parameters, "dynamic_on02", 1.0f);
    set (rig.p.parameters, "side_Q02", 1.0f);
    auto panel = std::make_unique<CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 1000, 400);
    panel->repaintCallBack (100.0);
    for (size_t b = 0; b < kCurveBands; ++b)
        EXPECT_EQ (panel->sidePanels[b]->isVisible(), b == 2) << b;
    // Half width: asinh (1 / (2 Q)) / ln (2200) of the width.
    EXPECT_NEAR (panel->sidePanels[2]->halfWidth, 62.53f, 0.05f);

    set (rig.p.parameters, "dynamic_on02", 0.0f);
    panel->repaintCallBack (101.0);
    EXPECT_FALSE (panel->sidePanels[2]->isVisible());

    // A half width of 7 pixels or less leaves no left part of the bar.
    auto& side = *panel->sidePanels[2];
    side.halfWidth = 7.0f;
    EXPECT_TRUE (side.barStrips().first.isEmpty());
    side.halfWidth = 30.0f;
    EXPECT_EQ (side.barStrips().first.getWidth(), 23);
}
} // namespace

namespace
{
TEST (FFTPanel, NothingShowsBeforeTheFirstResult)
{
    // An analyzer that runs before it is prepared hands over no spectrum: the layer must not
    // paint the untouched values as a full-height spectrum.
    Rig rig;
    auto panel = std::make_unique<qvpanel::CurvePanel> (rig.p, rig.ui);
    panel->setBounds (0, 0, 860, 440);
    auto& fft = panel->fftPanel;
    fft.analyzer.isFrameReady.store (true);
    fft.buildSpectrum (true, 1.0f);
    const juce::SpinLock::ScopedLockType holding (fft.pathLock);
    ASSERT_FALSE (fft.preDisplayPath.isEmpty());
    EXPECT_GT (fft.preDisplayPath.getBounds().getY(), 440.0f);
}

TEST (FFTPanel, ANewDisplayShowsTheSpectraOfAnAnalyzerAtRest)
{
    // Spectra that stand still (falling levels frozen, no new samples) are handed over to a
    // display made after they came to rest, once: an analyzer at rest hands over nothing.
    Rig rig;
    auto& core = rig.p.controller.view().prePostAnalyzer().core;
    core.prepare (48000.0);
    juce::AudioBuffer<double> sound (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int ch = 0; ch < 2; ++ch)
            sound.setSample (ch, i, 0.25 * std::sin (0.3 * double (i)));
    const auto pass = [&core]
    {
        const std::lock_guard<std::mutex> guard (core.lock);
        return core.runSpectrumPass();
    };
    for (size_t i = 0; i < 3; ++i)
        core.setDecayRate (i, 1.0f);
    for (int block = 0; block < 16; ++block)
    {
        core.push (std::array<const juce::AudioBuffer<double>*, 3>{ &sound, &sound, &sound });
        pass();
        for (size_t i = 0; i < 3; ++i)
            core.consumeOutput (i);
    }
    for (int k = 0; k < 100 && pass(); ++k)
        for (size_t i = 0; i < 3; ++i)
            core.consumeOutput (i);
    ASSERT_FALSE (pass());
    const auto shown = core.consumerDBs[0];
    ASSERT_GT (*std::max_element (shown.begin(), shown.end()), -100.0f);

    auto panel = std::make_unique<qvpanel::CurvePanel> (rig.p, rig.ui);
    panel->stopThread (-1);
    panel->setBounds (0, 0, 860, 440);
    auto& fft = panel->fftPanel;
    EXPECT_FALSE (pass());
    fft.analyzer.isFrameReady.store (true);
    fft.buildSpectrum (true, 1.0f);
    EXPECT_EQ (fft.displayDBs[0], shown);
    EXPECT_FALSE (pass());
    EXPECT_FALSE (core.consumeOutput (0));
}
} // namespace

namespace
{
TEST (CurvePanelLayers, StackFromBackToFront)
{
    Rig rig;
    qvpanel::CurvePanel panel (rig.p, rig.ui);
    std::vector<juce::Component*> expected{ &panel.backgroundPanel,    &panel.fftPanel,
                                            &panel.conflictPanel,      &panel.singlePanelHolder,
                                            panel.sidePanels[0].get(), panel.sidePanels[7].get(),
                                            &panel.sumPanel,           &panel.soloPanel };
    for (size_t b = 6; b >= 1; --b)
        expected.push_back (panel.sidePanels[b].get());
    expected.push_back (&panel.buttonPanel); // the band handles, in front of everything
    ASSERT_EQ (panel.getNumChildComponents(), int (expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (panel.getChildComponent (int (i)), expected[i]) << i;
    EXPECT_FALSE (panel.conflictPanel.isVisible());
    EXPECT_FALSE (panel.soloPanel.isVisible());
    EXPECT_TRUE (panel.fftPanel.isVisible());
}
} // namespace
