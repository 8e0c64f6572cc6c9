// The strip below the curve display that edits the selected band: the filter half on the left and
// the dynamics half on the right, which shows (with a 100 ms fade-in) only while the selected
// band's dynamics are on. Message thread, except the listeners, which run on whatever thread
// writes selectedBandIdx or a band's dynamicOn and only store and post.
#pragma once

#include "gui/UIBase.h"
#include "panel/band/LeftControlPanel.h"
#include "panel/band/RightControlPanel.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class PluginProcessor;

namespace qvpanel
{
class ControlPanel : public juce::Component, public juce::AsyncUpdater
{
public:
    ControlPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~ControlPanel() override;

    void handleAsyncUpdate() override;
    void resized() override;

    LeftControlPanel& getLeftControlPanel() noexcept { return leftControlPanel; }
    RightControlPanel& getRightControlPanel() noexcept { return rightControlPanel; }

private:
    qvgui::UIBase& uiBase;
    std::atomic<size_t> bandIdx{ 0 };
    std::array<std::atomic<bool>, qvp::kBandNum> dynamicOn{};
    LeftControlPanel leftControlPanel;
    RightControlPanel rightControlPanel;
    /** Every band's dynamicOn, then selectedBandIdx. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    void selectedBandChanged (float value);
    void dynamicOnChanged (size_t band, float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
} // namespace qvpanel
