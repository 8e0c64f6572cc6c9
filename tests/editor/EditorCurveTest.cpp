// The response curves inside the editor on a display (Xvfb): the editor's vertical-blank frame
// drives the curve panel's repaints, which wake its builder; and pictures of the whole editor
// with four bands of different types, one of them dynamic, written next to the editor's others.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/EditorRig.h"
#include "support/GuiFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** The builder runs at low priority: on a busy machine a pass can take a while to be scheduled. */
constexpr int kBuildWaitMs = 10000;

struct BandSetting
{
    int type, slope;
    float freq, gain, q;
    bool dynamic;
};

/** A peak with its dynamics on, a high shelf, a steep low pass and a high pass. */
const BandSetting kFourBands[]{ { qvp::peak, 1, 250.0f, 6.0f, 1.0f, true },
                                { qvp::highShelf, 1, 5000.0f, -4.0f, 0.707f, false },
                                { qvp::lowPass, 3, 14000.0f, 0.0f, 0.707f, false },
                                { qvp::highPass, 1, 30.0f, 0.0f, 0.707f, false } };

struct EditorCurves : testsupport::EditorRig
{
    void set (size_t band, const char* stem, float plain)
    {
        auto* p = processor->parameters.getParameter (qvp::appendSuffix (stem, band));
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void setFourBands()
    {
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            processor->parametersNA.getParameter (qvp::appendSuffix ("active", b))
                ->setValueNotifyingHost (b < std::size (kFourBands) ? 1.0f : 0.0f);
        for (size_t b = 0; b < std::size (kFourBands); ++b)
        {
            const auto& s = kFourBands[b];
            set (b, "bypass", 0.0f);
            set (b, "f_type", float (s.type));
            set (b, "slope", float (s.slope));
            set (b, "freq", s.freq);
            set (b, "gain", s.gain);
            set (b, "Q", s.q);
            set (b, "dynamic_on", s.dynamic ? 1.0f : 0.0f);
            set (b, "threshold", -6.0f);
        }
        processor->parametersNA.getParameter ("selected_band_idx")->setValueNotifyingHost (0.0f);
    }

    qvpanel::CurvePanel& curves() { return editor->getMainPanel().getCurvePanel(); }

    bool bandHasCurve (size_t band)
    {
        auto& curve = curves().singlePanels[band]->curve;
        const juce::SpinLock::ScopedLockType holding (curve.pathLock);
        return !curve.noCurveYet.load() && !curve.displayCurvePath.isEmpty();
    }

    juce::Rectangle<float> bandCurveBounds (size_t band)
    {
        auto& curve = curves().singlePanels[band]->curve;
        const juce::SpinLock::ScopedLockType holding (curve.pathLock);
        return curve.displayCurvePath.getBounds();
    }
};

TEST_F (EditorCurves, TheCurvePanelFillsTheCurveAreaBelowTheGlobalControls)
{
    auto& e = open();
    auto& main = e.getMainPanel();
    EXPECT_EQ (curves().getParentComponent(), &main);
    EXPECT_EQ (curves().getBounds(), juce::Rectangle<int> (42, 64, 860, 440));
    EXPECT_EQ (main.getIndexOfChildComponent (&curves()), 0) << "behind the global controls";
    EXPECT_EQ (main.getTooltipWindow().getParentComponent(), &curves());
}

TEST_F (EditorCurves, TheTooltipWindowHearsTheMouseWhileThePointerIsOverTheEditor)
{
    // While anything hears every mouse event of the process, the desktop polls the display for
    // the pointer ten times a second: the tooltip window hears them while the pointer is over the
    // editor, where it shows its tips, and not when the pointer has left it.
    auto& e = open();
    auto& main = e.getMainPanel();
    const auto movePointer = [&] (juce::Point<float> p)
    {
        e.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {},
                                       juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation,
                                       juce::Time::currentTimeMillis());
    };
    movePointer ({ -40.0f, -40.0f });
    EXPECT_FALSE (main.isTooltipWindowListening());
    movePointer ({ 500.0f, 300.0f }); // the curves
    EXPECT_TRUE (main.isTooltipWindowListening());
    auto& info = main.getInfoButton();
    movePointer (e.getLocalPoint (&info, info.getLocalBounds().getCentre()).toFloat());
    EXPECT_TRUE (main.isTooltipWindowListening());
    movePointer ({ 1040.0f, 300.0f });
    EXPECT_FALSE (main.isTooltipWindowListening());
}

TEST_F (EditorCurves, TheVerticalBlankDrivesTheCurves)
{
    processor->parametersNA.getParameter (qvp::appendSuffix ("active", 1))
        ->setValueNotifyingHost (1.0f);
    set (1, "bypass", 0.0f);
    set (1, "f_type", float (qvp::peak));
    open();
    ASSERT_TRUE (editor->isPacing());
    // The real vertical blank: a repaint is requested, painted, and the builder follows it.
    ASSERT_TRUE (testsupport::pumpMessagesUntil ([&] { return bandHasCurve (1); }, kBuildWaitMs));

    const float flatTop = bandCurveBounds (1).getY();
    set (1, "gain", 12.0f);
    ASSERT_TRUE (testsupport::pumpMessagesUntil (
        [&] { return bandCurveBounds (1).getY() < flatTop - 50.0f; }, kBuildWaitMs))
        << "the paced repaints keep the curve in step with the parameters";
}

// Only a picture for a person to look at (the sanitizer build leaves it out).
using PicturesOfTheCurves = EditorCurves;

TEST_F (PicturesOfTheCurves, WithFourBandsOfDifferentTypes)
{
    setFourBands();
    auto& e = open();
    for (const auto& [w, h] : { std::pair (1000, 700), std::pair (500, 350) })
    {
        e.setBoundsConstrained ({ 0, 0, w, h });
        // A software paint at this size, the pass that follows it, then the paint that shows it.
        ASSERT_TRUE (testsupport::pumpMessagesUntil (
            [&]
            {
                for (size_t b = 0; b < std::size (kFourBands); ++b)
                    if (!bandHasCurve (b))
                        return false;
                return true;
            },
            kBuildWaitMs));
        testsupport::pumpMessagesFor (300);
        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), w);

        // The dynamic peak's +6 dB of the 12 dB span rises above the middle of the curve area.
        EXPECT_LT (bandCurveBounds (0).getY(), 0.4f * float (curves().getHeight()));

        EXPECT_TRUE (testsupport::writeScreenshot (image, "editor-curves-" + juce::String (w) + "x"
                                                              + juce::String (h) + ".png")
                         .existsAsFile());
    }
}
} // namespace
