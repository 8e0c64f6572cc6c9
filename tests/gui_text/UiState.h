// A UI-state tree on a processor that nobody runs, and the settings model read from it with a
// chosen tooltip language, laid out at the editor's design size.
#pragma once

#include "gui/UIBase.h"
#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"

#include <memory>

namespace guitext
{
/** The editor's base font size at its 1000-unit design width. */
inline constexpr float kDesignFontSize = 14.287762f;

struct UiState
{
    explicit UiState (qvgui::multilingual::Language language)
    {
        auto* p = tree.getParameter ("tool_tip_lang");
        p->setValueNotifyingHost (p->convertTo0to1 (static_cast<float> (language)));
        base = std::make_unique<qvgui::UIBase> (tree);
        base->setFontSize (kDesignFontSize);
    }

    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree{ processor, nullptr, "OstrivoState",
                                             createStateParameterLayout() };
    std::unique_ptr<qvgui::UIBase> base;
};
} // namespace guitext
