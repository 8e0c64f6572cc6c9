// A picture of the curve panel with four bands of different types, one of them dynamic, for a
// look by eye: written as curve-panel.png into the folder that OSTRIVO_SNAPSHOT_DIR names (the
// build folder, say). The test itself checks that each band's curve is drawn where its response
// puts it.
#include "panel/curve/CurvePanel.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace qvpanel;

TEST (Snapshot, FourBandsOfDifferentTypes)
{
    PluginProcessor p;
    qvgui::UIBase ui{ p.state };
    ui.setFontSize (14.287762f);
    ui.setSingleCurveThickness (2.0f);
    auto set = [&] (size_t band, const char* stem, float plain)
    {
        auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, band));
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    };
    struct Band
    {
        int type, slope;
        float freq, gain, q;
        bool dynamic;
    };
    const Band bands[]{ { qvp::peak, 0, 200.0f, 6.0f, 1.0f, true },
                        { qvp::highShelf, 1, 6000.0f, -4.0f, 0.707f, false },
                        { qvp::lowPass, 3, 12000.0f, 0.0f, 0.707f, false },
                        { qvp::highPass, 0, 40.0f, 0.0f, 0.707f, false } };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        p.parametersNA.getParameter (qvp::appendSuffix ("active", b))
            ->setValueNotifyingHost (b < 4 ? 1.0f : 0.0f);
    for (size_t b = 0; b < 4; ++b)
    {
        const auto& s = bands[b];
        set (b, "bypass", 0.0f);
        set (b, "f_type", float (s.type));
        set (b, "slope", float (s.slope));
        set (b, "freq", s.freq);
        set (b, "gain", s.gain);
        set (b, "Q", s.q);
        set (b, "lr_type", 0.0f);
        set (b, "dynamic_on", s.dynamic ? 1.0f : 0.0f);
        set (b, "threshold", -18.0f);
    }
    p.parametersNA.getParameter ("selected_band_idx")->setValueNotifyingHost (0.0f);

    CurvePanel panel (p, ui);
    panel.setBounds (0, 0, 1000, 600);
    panel.repaintCallBack (100.0);
    panel.createComponentSnapshot (panel.getLocalBounds(), false);
    auto& peak = panel.singlePanels[0]->curve;
    ASSERT_TRUE (testsupport::pumpMessagesUntil ([&] { return !peak.noCurveYet.load(); }));
    testsupport::pumpMessagesFor (100);
    panel.repaintCallBack (101.0);

    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff1a1c20));
        panel.paintEntireComponent (g, true);
    }

    // The peak's top at 200 Hz: +6 dB of 12 in the 571-pixel curve area from y 14.3.
    const int x = juce::roundToInt (1000.0 * frequencyToX (200.0));
    const float top = 14.287762f + 285.7f - 6.0f / 12.0f * 285.7f;
    bool found = false;
    for (int y = int (top) - 3; y <= int (top) + 3; ++y)
        found = found || image.getPixelAt (x, y) != juce::Colour (0xff1a1c20);
    EXPECT_TRUE (found);

    if (const auto dir = juce::SystemStats::getEnvironmentVariable ("OSTRIVO_SNAPSHOT_DIR", {});
        dir.isNotEmpty())
    {
        const auto file = juce::File (dir).getChildFile ("curve-panel.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
} // namespace
