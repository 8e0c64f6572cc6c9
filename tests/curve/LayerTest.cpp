// The band curve layer and the sum layer on a processor built in this process: which calculators
// each band parameter reaches, the drawn curve of a bypassed band (also one that was dynamic), the
// faded curve of a bypassed band, and the routings the sum layer paints.
#include "dsp/ControllerView.h"
#include "dsp/chore/RealtimeAsyncUpdater.h"
#include "panel/curve/CurvePanel.h"
#include "panel/curve/SinglePanel.h"
#include "panel/curve/SumPanel.h"
#include "processor/PluginProcessor.h"
#include "support/ControllerTestHook.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

namespace
{
using namespace qvpanel;

// Pi, used to turn a frequency into radians per sample as w0 = 2 pi f / fs.
constexpr double kLayerPi = 3.14159265358979323846;

// Hands out updates queued through RealtimeAsyncUpdater before each test of done, so listeners fed
// that way can change state while messages are pumped. Returns whatever pumpMessagesUntil returns.
bool pumpUntil (const std::function<bool()>& done)
{
    return testsupport::pumpMessagesUntil (
        [&]
        {
            qvdsp::chore::RealtimeAsyncUpdater::deliverPendingUpdates();
            return done();
        });
}

/** The level of the peak (s^2 + A/Q s + 1) / (s^2 + s/(A Q) + 1), A^2 its gain, at ratio w/w0. */
double peakDB (double ratio, double gainDB, double q)
{
    // Evaluates the analog prototype on the imaginary axis, with the frequency normalised so that
    // w0 = 1.
    const std::complex<double> s (0.0, ratio);
    // A = 10^(gain/40), so A squared is the linear gain. For example, 5 dB gives A of about 1.155.
    const double a = std::pow (10.0, gainDB / 40.0);
    // At ratio 1, s^2 + 1 is 0, so the magnitude is (A/Q) / (1/(AQ)) = A^2, and the peak returns
    // gainDB exactly.
    return 20.0 * std::log10 (std::abs ((s * s + a / q * s + 1.0) / (s * s + s / (a * q) + 1.0)));
}

// A processor, its UI and the band-2 SinglePanel, with the three IdealFilters the panel was given.
// The tests read those filters to see what each parameter change reached.
struct Layers
{
    Layers()
    {
        ui.setFontSize (10.0f);
        ui.setSingleCurveThickness (4.0f); // 3 pixels, 6 when selected
        auto* selected = p.parametersNA.getParameter ("selected_band_idx");
        selected->setValueNotifyingHost (0.0f); // another band than the one under test
        // The panel is declared last, so it is destroyed before the processor, UI and filters it
        // was given.
        panel = std::make_unique<SinglePanel> (2, p.parameterRefs, ui, p.controller.view(), base,
                                               target, current);
    }

    // setValueNotifyingHost takes a normalised value, so the plain value goes through
    // convertTo0to1. The band defaults to 2, the band of the panel under test.
    void set (const char* stem, float plain, size_t band = 2)
    {
        auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, band));
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    // Reads a parameter back in plain units, the reverse of set.
    float plain (const char* stem, size_t band = 2)
    {
        auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, band));
        return param->convertFrom0to1 (param->getValue());
    }

    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    IdealFilter base, target, current;
    std::unique_ptr<SinglePanel> panel;
};

TEST (BandLayer, ParametersReachTheirCalculators)
{
    Layers l;
    l.set ("f_type", float (qvp::highShelf));
    l.set ("slope", 2.0f);
    l.set ("freq", 3000.0f);
    // Type, slope and frequency reach all three filters. Gain and Q are split: the parameters
    // without the target_ prefix reach base and current, and the target_ ones reach target alone.
    for (const IdealFilter* f : { &l.base, &l.target, &l.current })
    {
        EXPECT_EQ (f->getFilterType(), qvp::highShelf);
        EXPECT_EQ (f->getOrder(), 6u);
        EXPECT_NEAR (f->getFreq(), 3000.0, 0.01);
    }
    l.set ("gain", 8.0f);
    l.set ("target_gain", -6.0f);
    l.set ("target_Q", 4.0f);
    EXPECT_NEAR (l.base.getGain(), 8.0, 1e-6);
    EXPECT_NEAR (l.current.getGain(), 8.0, 1e-6);
    EXPECT_NEAR (l.target.getGain(), -6.0, 1e-6);
    EXPECT_NEAR (l.target.getQ(), 4.0, 1e-4);
    // target_Q does not reach base, which keeps the default Q of 0.707.
    EXPECT_NEAR (l.base.getQ(), 0.707, 1e-4);

    // "scale" 0 sets both gains to 0 dB; -100 mirrors them.
    l.panel->setScale (0.0);
    EXPECT_NEAR (l.base.getGain(), 0.0, 1e-6);
    EXPECT_NEAR (l.target.getGain(), 0.0, 1e-6);
    // The scale multiplies each gain: base 8 dB becomes -8 and target -6 dB becomes 6.
    l.panel->setScale (-1.0);
    EXPECT_NEAR (l.base.getGain(), -8.0, 1e-6);
    EXPECT_NEAR (l.target.getGain(), 6.0, 1e-6);
}

TEST (BandLayer, ABypassedBandIsDrawnWithItsOwnQAndScaledGain)
{
    Layers l;
    ASSERT_TRUE (l.panel->isBypassed()); // bands start bypassed
    l.set ("freq", 1000.0f);
    l.set ("gain", 10.0f);
    l.set ("Q", 3.0f);
    // Even while bypassed, the drawn filter takes the scaled gain, so 10 dB at a scale of 0.5
    // gives 5 dB.
    l.panel->setScale (0.5);

    EXPECT_NEAR (l.current.getQ(), 3.0, 1e-4);
    EXPECT_NEAR (l.current.getGain(), 5.0, 1e-6);

    // The curve the builder draws for it: a +5 dB peak of Q 3 at 1 kHz.
    l.panel->curve.curveArea.store ({ 0.0f, 0.0f, 400.0f, 200.0f });
    CurveBuilder::buildBand (l.panel->curve, true, 1.0f);
    // At 48 kHz, 1 kHz is about 0.1309 radians per sample.
    const double w0 = 2.0 * kLayerPi * 1000.0 / 48000.0;
    EXPECT_NEAR (l.current.responseDbAt (w0), 5.0, 1e-6);
    // Off centre, the drawn response must match the s-domain peak at ratio 1.2 to within 1e-6.
    EXPECT_NEAR (l.current.responseDbAt (w0 * 1.2), peakDB (1.2, 5.0, 3.0), 1e-6);
}

TEST (BandLayer, ADynamicBandThatIsBypassedIsDrawnWithItsOwnGainAndQAtOnce)
{
    // The band becomes bypassed in two ways: through the parameter, or by restoring a saved state
    // that has bypass on.
    const char* const ways[] = { "bypass switched on", "host state restored" };
    for (const auto* way : ways)
    {
        SCOPED_TRACE (way);
        PluginProcessor p;
        qvgui::UIBase ui{ p.state };
        ui.setFontSize (14.0f);
        auto set = [&] (const char* stem, float plain)
        {
            auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, 2));
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
        };
        p.parametersNA.getParameter (qvp::appendSuffix ("active", 2))->setValueNotifyingHost (1.0f);
        set ("f_type", float (qvp::peak));
        set ("freq", 1000.0f);
        set ("gain", 0.0f);
        set ("Q", 1.0f);
        set ("dynamic_on", 1.0f);
        set ("bypass", 1.0f);
        // The state is saved with bypass on, then bypass is switched off, so the panel is built
        // with the band active.
        juce::MemoryBlock bypassedState;
        p.getStateInformation (bypassedState);
        set ("bypass", 0.0f);

        CurvePanel panel (p, ui);
        panel.setBounds (0, 0, 1000, 600);
        // The engine acts on the band: its mirror holds the gain and Q applied at the moment.
        qvp::ControllerTestHook (p.controller).idealFilters[2].setGain (-27.7);
        qvp::ControllerTestHook (p.controller).idealFilters[2].setQ (4.0);
        panel.buildCurves();
        const auto& drawn = panel.currentFilters[2];
        // While active and dynamic, the drawn filter copies the engine's mirror.
        ASSERT_NEAR (drawn.getGain(), -27.7, 1e-6);

        if (juce::String (way) == "bypass switched on")
            set ("bypass", 1.0f);
        else
            p.setStateInformation (bypassedState.getData(), int (bypassedState.getSize()));
        ASSERT_TRUE (panel.singlePanels[2]->isBypassed());
        panel.buildCurves();
        // After one further buildCurves, the bypassed band shows its own 0 dB and Q 1 again, not
        // the mirror's -27.7 dB and Q 4.
        EXPECT_NEAR (drawn.getGain(), 0.0, 1e-6);
        EXPECT_NEAR (drawn.getQ(), 1.0, 1e-4);
        EXPECT_NEAR (drawn.responseDbAt (2.0 * kLayerPi * 1000.0 / 48000.0), 0.0, 1e-6);
    }
}

TEST (BandLayer, SelectingTheBandDoublesItsCurve)
{
    Layers l;
    // Taken while band 0 is selected, so this is the unselected thickness.
    const float normal = l.panel->getCurveThickness();
    auto* selected = l.p.parametersNA.getParameter ("selected_band_idx");
    selected->setValueNotifyingHost (selected->convertTo0to1 (2.0f));
    ASSERT_TRUE (l.panel->isSelected());
    // The selection reaches the panel through a queued update, so messages are pumped until the
    // thickness changes.
    ASSERT_TRUE (pumpUntil ([&] { return l.panel->getCurveThickness() != normal; }));
    EXPECT_FLOAT_EQ (l.panel->getCurveThickness(), 2.0f * normal);
}

TEST (BandLayer, ABypassedCurveIsFaded)
{
    for (const bool bypassed : { true, false })
    {
        Layers l;
        l.set ("bypass", bypassed ? 1.0f : 0.0f);
        l.panel->setBounds (0, 0, 200, 120);
        CurveBuilder::buildBand (l.panel->curve, true, 1.0f); // flat: the centre line
        const auto image = l.panel->createComponentSnapshot (l.panel->getLocalBounds(), false);
        // The centre of the 200 by 120 panel, where the flat curve crosses.
        const auto pixel = image.getPixelAt (100, 60);
        // A bypassed curve is painted at a fifth of its colour's alpha. The tolerance of 3 covers
        // rounding and edge blending.
        const auto expected = l.panel->getCurveColour().getAlpha() * (bypassed ? 0.2f : 1.0f);
        EXPECT_NEAR (pixel.getAlpha(), expected, 3.0f) << (bypassed ? "bypassed" : "on");
    }
}

TEST (SumLayer, ShowsTheRoutingsInUse)
{
    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    BandFilters current;
    SumPanel sums (p.parameterRefs, ui, p.controller.view(), current);
    auto set = [&] (const char* stem, size_t band, float plain)
    {
        auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, band));
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    };
    for (size_t g = 0; g < kRoutingGroups; ++g)
        EXPECT_FALSE (sums.isGroupShown (g)) << g; // every band bypassed

    // Two bands on Left and one on Mid: two curves, in colours 1 and 3 of the second map.
    set ("lr_type", 0, float (qvp::left));
    set ("lr_type", 4, float (qvp::left));
    set ("lr_type", 6, float (qvp::mid));
    for (const size_t b : { 0u, 4u, 6u })
        set ("bypass", b, 0.0f);
    // Only the groups for the routings in use (Left and Mid) show. The other groups have no band
    // that is not bypassed.
    const bool shown[]{ false, true, false, true, false };
    for (size_t g = 0; g < kRoutingGroups; ++g)
    {
        EXPECT_EQ (sums.isGroupShown (g), shown[g]) << g;
        // Each group's colour is entry g of the second colour map, whether the group is shown or
        // not.
        EXPECT_EQ (sums.getGroupColour (g), qvgui::getColourMapColour (ui.getColourMap2Idx(), g));
        // The sum layer's own copy of band 6's routing already holds Mid.
        EXPECT_EQ (sums.sums.lrTypes[6].load(), int (qvp::mid));
    }
}
} // namespace
