// The band handles' test rig: a processor, the UI settings model and a curve panel in a window on
// the display, with helpers to set band parameters and to run frames until the handles stand
// where the curves put them. Message thread.
#pragma once

#include "panel/band/ButtonPanel.h"
#include "panel/band/FilterButtonPanel.h"
#include "panel/curve/CurvePanel.h"
#include "processor/PluginProcessor.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace handletest
{
using testsupport::GestureCounter;
using testsupport::pumpUntil;
using testsupport::TestWindow;

inline std::string id (const char* stem, size_t band)
{
    return qvp::appendSuffix (stem, band);
}

inline constexpr int kWidth = 1000, kHeight = 600;
inline constexpr float kFontSize = 14.0f;

struct HandleRig : public ::testing::Test
{
    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        processor = std::make_unique<PluginProcessor>();
        ui = std::make_unique<qvgui::UIBase> (processor->state);
        ui->setFontSize (kFontSize);
        setNA ("maximum_db", 1.0f); // ±12 dB
    }

    void TearDown() override
    {
        window.reset();
        panel.reset();
        ui.reset();
        processor.reset();
    }

    juce::RangedAudioParameter& param (const std::string& pid)
    {
        if (auto* p = processor->parameters.getParameter (pid))
            return *p;
        return *processor->parametersNA.getParameter (pid);
    }
    float raw (const std::string& pid)
    {
        auto& p = param (pid);
        return p.convertFrom0to1 (p.getValue());
    }
    void setRaw (const std::string& pid, float v)
    {
        auto& p = param (pid);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }
    void setNA (const char* pid, float v) { setRaw (pid, v); }

    /** Band b in use as a peak at freq Hz with the gains given, dynamic or not. */
    void useBand (size_t b, float freq, float gain, float targetGain, bool dynamic = false,
                  int type = 0)
    {
        setRaw (id ("active", b), 1.0f);
        setRaw (id ("bypass", b), 0.0f);
        setRaw (id ("f_type", b), float (type));
        setRaw (id ("freq", b), freq);
        setRaw (id ("gain", b), gain);
        setRaw (id ("target_gain", b), targetGain);
        setRaw (id ("dynamic_on", b), dynamic ? 1.0f : 0.0f);
    }

    void open (size_t selected)
    {
        setRaw ("selected_band_idx", float (selected));
        panel = std::make_unique<qvpanel::CurvePanel> (*processor, *ui);
        window = std::make_unique<TestWindow> (*panel, kWidth, kHeight);
        settle();
    }

    /** Vertical-blank ticks with their paints until the handles stand where the curves put them.
        Each frame's paint wakes the curve builder, which runs at low priority and may lag far
        behind on a loaded machine: every frame waits for a builder pass to end, and the frames
        go on (six at least) until the handles have stood still over two of them. */
    void settle()
    {
        auto handles = [this]
        {
            std::vector<juce::Point<float>> at;
            for (auto& f : buttons().filterButtonPanels)
                at.push_back (f->isVisible() ? f->mainDragger.getButtonTranslation()
                                             : juce::Point<float> (-1.0f, -1.0f));
            return at;
        };
        auto last = handles();
        int still = 0;
        for (int i = 0; i < 100 && (i < 6 || still < 2); ++i)
        {
            const int passes = panel->repaintTracker.getCompletedPasses();
            clock += 0.1;
            panel->repaintCallBack (clock);
            panel->createComponentSnapshot (panel->getLocalBounds(), false);
            // (A builder with nothing to do rests: no pass comes then.)
            pumpUntil (
                [&] {
                    return panel->repaintTracker.getCompletedPasses() > passes
                           || !panel->hasBuilderWork();
                },
                10000);
            testsupport::pumpMessagesFor (30);
            const auto now = handles();
            still = now == last ? still + 1 : 0;
            last = now;
        }
    }

    qvpanel::FilterButtonPanel& band (size_t b) { return *buttons().filterButtonPanels[b]; }
    qvpanel::ButtonPanel& buttons() { return panel->buttonPanel; }
    juce::Point<float> mainHandle (size_t b) { return band (b).mainDragger.getButtonTranslation(); }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<qvgui::UIBase> ui;
    std::unique_ptr<qvpanel::CurvePanel> panel;
    std::unique_ptr<TestWindow> window;
    double clock = 100.0;
};
} // namespace handletest
