// The settings tests' rig: a processor and its editor in a window on the display, with the mouse
// acting through the window's peer, the overlay opened and driven through its own controls, and the
// UI-state tree read and written in plain units. Message thread (the test's) only.
#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace testsupport
{
struct SettingsRig : testing::Test
{
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
    std::unique_ptr<testsupport::TestWindow> window;

    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        processor = std::make_unique<PluginProcessor>();
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        processor.reset();
    }

    PluginEditor& open()
    {
        editor.reset (dynamic_cast<PluginEditor*> (processor->createEditor()));
        window = std::make_unique<testsupport::TestWindow> (*editor, 1000, 700);
        EXPECT_TRUE (pumpUntil ([this] { return editor->isShowing(); }));
        return *editor;
    }

    qvpanel::MainPanel& panel() { return editor->getMainPanel(); }
    qvpanel::UISettingPanel& overlay() { return panel().getUISettingPanel(); }

    float raw (const juce::String& id)
    {
        return processor->state.getRawParameterValue (id)->load();
    }
    void setRaw (const juce::String& id, float v)
    {
        auto* p = processor->state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    void openOverlay()
    {
        window->click (centreOf (panel().getSettingsButton()));
        ASSERT_TRUE (pumpUntil ([this] { return overlay().isShowing(); }));
    }

    void clickTab (int i)
    {
        window->click (centreOf (overlay().getTab (i)));
        ASSERT_EQ (overlay().getCurrentPanelIdx(), i);
    }

    /** Delivers every message posted so far, and what those post in turn, a few rounds deep: a
        marker posted behind them runs only after them, however busy the machine is. */
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
        {
            auto delivered = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
            pumpUntil ([delivered] { return delivered->load(); });
        }
    }

    /** A file in a folder of this process's own: the Release and sanitizer runs of these tests
        run at the same time, and one test's clean-up must not remove another's files. */
    juce::File tempFile (const char* name)
    {
        static const auto folder =
            juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getChildFile ("ostrivo-settings-test-" + juce::Uuid().toString());
        return folder.getChildFile (name);
    }
};
} // namespace testsupport
