// The editor tests' rig: a processor built in this process and its editor on the display, with a
// setter of parameters in plain units. Message thread (the test's) only.
#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/GuiFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport
{
struct EditorRig : public ::testing::Test
{
    void SetUp() override
    {
        OSTRIVO_REQUIRE_DISPLAY();
        processor = std::make_unique<PluginProcessor>();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    /** Makes the editor, puts it on the desktop and waits until it shows. */
    PluginEditor& open()
    {
        editor.reset (dynamic_cast<PluginEditor*> (processor->createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (pumpUntil ([this] { return editor->isShowing(); }));
        return *editor;
    }

    /** Sets a parameter of the tree to a plain value (a choice by its index), as the host does. */
    static void setPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                          float plain)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
};
} // namespace testsupport
