// The dynamics half of the control strip: direction (boom), automatic attack and release switches
// and the threshold, ratio (flux), attack and release knobs of the band it is attached to.
// Message thread, except the listeners, which run on whatever thread writes the attached band's
// bypass, autoAttack or autoRelease and only store flags and post the update.
#pragma once

#include "gui/AttachHelpers.h"
#include "gui/CompactCombobox.h"
#include "gui/ToggleButtons.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class PluginProcessor;

namespace qvpanel
{
class RightControlPanel : public juce::Component, public juce::AsyncUpdater
{
public:
    RightControlPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~RightControlPanel() override;

    /** Re-attaches every control and listener to a band. */
    void attachGroup (size_t band);

    void handleAsyncUpdate() override;
    void visibilityChanged() override;
    void resized() override;

    /** The knobs return to their idle state: name shown, value hidden. */
    void showIdleLabels();

    size_t getBand() const noexcept { return bandIdx.load(); }

    qvgui::ImageToggleButton& getBoomButton() noexcept { return boomButton; }
    qvgui::ImageToggleButton& getAutoAttackButton() noexcept { return autoAttackButton; }
    qvgui::ImageToggleButton& getAutoReleaseButton() noexcept { return autoReleaseButton; }
    qvgui::TwoValueRotarySlider& getRatioSlider() noexcept { return ratioSlider; }
    qvgui::TwoValueRotarySlider& getThresholdSlider() noexcept { return thresholdSlider; }
    qvgui::TwoValueRotarySlider& getAttackSlider() noexcept { return attackSlider; }
    qvgui::TwoValueRotarySlider& getReleaseSlider() noexcept { return releaseSlider; }

    /** Raised by every heard change, every attachGroup and the editor after a preset load;
        the next update re-applies the knob's lock. */
    std::atomic<bool> attackModeChanged{ true }, releaseModeChanged{ true };

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;

    qvgui::ImageToggleButton boomButton, autoAttackButton, autoReleaseButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    qvgui::CompactCombobox drTypeBox, autoAttackBox, autoReleaseBox;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> boxAttachments;
    qvgui::TwoValueRotarySlider ratioSlider, thresholdSlider, attackSlider, releaseSlider;
    juce::OwnedArray<qvgui::SliderAttachment> sliderAttachments;

    std::atomic<size_t> bandIdx{ 0 };
    std::atomic<bool> bypassed{ false };
    // Before the first attachGroup there is no band: both knobs stay locked.
    bool attached = false;

    float rawValue (qvp::ParameterRef qvp::BandParameterRefs::*parameter, size_t band) const;
    void applyLock (qvgui::TwoValueRotarySlider& knob, bool locked);
    /** Any thread: a change of the attached band's bypass (isBypass) or automatic times. */
    void parameterChanged (bool isBypass, float newValue);

    /** The attached band's bypass, autoAttack and autoRelease. */
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightControlPanel)
};
} // namespace qvpanel
