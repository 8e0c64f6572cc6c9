// The filter half of the control strip: bypass and solo buttons, filter type, slope and stereo
// routing boxes, frequency, Q and gain knobs and the pitch label of the band it is attached to.
// Message thread, except the listeners, which run on whatever thread writes the attached band's
// fType, bypass or freq and only post the update.
#pragma once

#include "gui/AttachHelpers.h"
#include "gui/CompactCombobox.h"
#include "gui/LeftRightCombobox.h"
#include "gui/ToggleButtons.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/band/ButtonCusAttachment.h"
#include "panel/band/PitchLabel.h"
#include "panel/band/ResetComponent.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class PluginProcessor;

namespace qvpanel
{
class LeftControlPanel : public juce::Component, public juce::AsyncUpdater
{
public:
    LeftControlPanel (PluginProcessor& processor, qvgui::UIBase& base);
    ~LeftControlPanel() override;

    /** Re-attaches every control, listener and colour to a band. */
    void attachGroup (size_t band);

    void handleAsyncUpdate() override;
    void visibilityChanged() override;
    void resized() override;

    /** The knobs return to their idle state: name shown, value hidden. */
    void showIdleLabels();

    size_t getBand() const noexcept { return bandIdx.load(); }
    bool getHasGain() const noexcept { return hasGain.load(); }

    qvgui::ImageToggleButton* getBypassButton() noexcept { return bypassButton.get(); }
    qvgui::ImageToggleButton* getSoloButton() noexcept { return soloButton.get(); }
    qvgui::CompactCombobox& getFTypeBox() noexcept { return fTypeBox; }
    qvgui::CompactCombobox& getSlopeBox() noexcept { return slopeBox; }
    qvgui::CompactCombobox& getLRTypeBox() noexcept { return lrTypeBox; }
    qvgui::TwoValueRotarySlider& getFreqSlider() noexcept { return freqSlider; }
    qvgui::TwoValueRotarySlider& getGainSlider() noexcept { return gainSlider; }
    qvgui::TwoValueRotarySlider& getQSlider() noexcept { return qSlider; }
    PitchLabel& getPitchLabel() noexcept { return pitchLabel; }
    ResetComponent& getResetComponent() noexcept { return resetComponent; }

private:
    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;

    std::unique_ptr<qvgui::ImageToggleButton> bypassButton, soloButton;
    juce::OwnedArray<qvgui::ButtonCusAttachment<false>> buttonAttachments;
    qvgui::CompactCombobox fTypeBox, slopeBox, lrTypeBox;
    qvgui::LeftRightCombobox bandBox;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> boxAttachments;
    qvgui::TwoValueRotarySlider freqSlider, gainSlider, qSlider;
    juce::OwnedArray<qvgui::SliderAttachment> sliderAttachments;
    PitchLabel pitchLabel;
    ResetComponent resetComponent;

    std::atomic<size_t> bandIdx{ 0 };
    std::atomic<bool> hasGain{ true };
    // Whether the filter-type box was last set unchangeable (a pass filter); message thread.
    bool typeLocked = false;

    float rawValue (qvp::ParameterRef qvp::BandParameterRefs::*parameter, size_t band) const;
    /** Any thread: keeps whether the type has a gain and posts the update if band is attached. */
    void fTypeChanged (size_t band, float newValue);

    /** The attached band's fType, bypass and freq (the pitch label's). */
    std::unique_ptr<qvp::ScopedParameterListener> fTypeListener, bypassListener, freqListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftControlPanel)
};
} // namespace qvpanel
