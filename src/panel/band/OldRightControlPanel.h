// The dynamics detail panel of the selected band: threshold, knee, ratio and relative threshold,
// attack and release with their targets, peak and RMS smoothing and mix, the side-chain band
// filter's frequency and Q, and the automatic attack and release times. The main panel keeps it
// without a size, so only its attachments act. Message thread only.
#pragma once

#include "gui/AttachHelpers.h"
#include "gui/CompactLinearSlider.h"
#include "gui/ToggleButtons.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class PluginProcessor;
class OstrivoParaHandler;

namespace qvpanel
{
class OldRightControlPanel : public juce::Component, public juce::AsyncUpdater
{
public:
    OldRightControlPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~OldRightControlPanel() override;

    /** Re-attaches every control to a band. */
    void attachGroup (size_t band);

    /** Applies the rotary style and the drag sensitivity. */
    void updateRotaryStyle();

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override {}

    /** The linear sliders, in their declared order (knee, attack, attack target, release,
        release target, ratio, delta, flux, attack peak and RMS, release peak and RMS, attack mix,
        release mix). */
    static constexpr size_t kLinearNum = 14;
    qvgui::CompactLinearSlider& getLinearSlider (size_t i) { return *linearSliders[i]; }
    qvgui::TwoValueRotarySlider& getSideFreqSlider() noexcept { return sideFreqSlider; }
    qvgui::TwoValueRotarySlider& getSideQSlider() noexcept { return sideQSlider; }
    qvgui::TwoValueRotarySlider& getThresholdSlider() noexcept { return thresholdSlider; }
    qvgui::CompactLinearSlider& getFloatingAttackSlider() noexcept { return floatingAttackSlider; }
    qvgui::CompactLinearSlider& getFloatingReleaseSlider() noexcept
    {
        return floatingReleaseSlider;
    }
    int getSliderAttachmentNum() const noexcept { return sliderAttachments.size(); }
    size_t getBand() const noexcept { return band.load(); }

    /** The parameter stems of the linear sliders, in declared order. */
    static const std::array<const char*, kLinearNum> kLinearStems;

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    juce::Image background, markers;
    qvgui::ImageToggleButton sideSoloButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    std::unique_ptr<juce::ParameterAttachment> dynLinkAttachment, bypassAttachment;
    qvgui::TwoValueRotarySlider sideFreqSlider, sideQSlider, thresholdSlider;
    std::array<std::unique_ptr<qvgui::CompactLinearSlider>, kLinearNum> linearSliders;
    juce::OwnedArray<qvgui::SliderAttachment> sliderAttachments;
    qvgui::CompactLinearSlider floatingAttackSlider, floatingReleaseSlider;
    juce::AudioParameterFloat* floatingAttackParameter = nullptr;
    juce::AudioParameterFloat* floatingReleaseParameter = nullptr;
    std::unique_ptr<juce::ParameterAttachment> floatingAttackAttachment, floatingReleaseAttachment;
    const OstrivoParaHandler* attackHandler = nullptr;
    const OstrivoParaHandler* releaseHandler = nullptr;
    qvgui::SvgToggleButton settingsButton;
    std::atomic<size_t> band{ 0 };

    qvgui::CompactLinearSlider& linear (size_t i) { return *linearSliders[i]; }
    void bindFloating (qvgui::CompactLinearSlider& slider, juce::AudioParameterFloat* parameter,
                       std::unique_ptr<juce::ParameterAttachment>& attachment);
    void showIdleSideLabels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OldRightControlPanel)
};
} // namespace qvpanel
