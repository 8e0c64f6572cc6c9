// The content of a band's handle pop-up: bypass and solo buttons, filter type, slope and routing
// boxes, the frequency, Q and gain values (dragged over their text, typed after a double click,
// explained by the content's own tooltip), the band's pitch label and a reset button, all tied to
// one band for the pop-up's whole life. Low pass and high pass bands show their type locked.
//
// Threads: the listeners of the band's fType and bypass run on whatever thread writes them
// (store and post only); everything else on the message thread.
#pragma once

#include "gui/AttachHelpers.h"
#include "gui/CompactCombobox.h"
#include "gui/ToggleButtons.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/band/ButtonCusAttachment.h"
#include "panel/band/PitchLabel.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class PluginProcessor;

namespace qvpanel
{
class ButtonPopUpBackground : public juce::Component,
                              public juce::AsyncUpdater,
                              public juce::SettableTooltipClient
{
public:
    static constexpr int kWidth = 296, kHeight = 106;

    ButtonPopUpBackground (PluginProcessor& processor, size_t band, qvgui::UIBase& base);
    ~ButtonPopUpBackground() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void handleAsyncUpdate() override;

    PitchLabel& getPitchLabel() noexcept { return pitchLabel; }
    qvgui::TwoValueRotarySlider& getFreqSlider() noexcept { return freqSlider; }
    qvgui::TwoValueRotarySlider& getGainSlider() noexcept { return gainSlider; }
    qvgui::TwoValueRotarySlider& getQSlider() noexcept { return qSlider; }
    qvgui::ImageToggleButton& getBypassButton() noexcept { return bypassButton; }
    qvgui::ImageToggleButton& getSoloButton() noexcept { return soloButton; }
    qvgui::CompactCombobox& getFTypeBox() noexcept { return fTypeBox; }
    qvgui::CompactCombobox& getSlopeBox() noexcept { return slopeBox; }
    qvgui::CompactCombobox& getLRTypeBox() noexcept { return lrTypeBox; }
    qvgui::SvgToggleButton& getResetButton() noexcept { return resetButton; }

    /** The value labels' areas (frequency, gain, Q) in this component, without their offsets. */
    static constexpr std::array<std::array<int, 4>, 3> kValueAreas{
        { { 100, 12, 70, 20 }, { 100, 72, 70, 20 }, { 100, 42, 70, 20 } }
    };
    /** The reset button's place: right of the filter type, as in the control strip. */
    static constexpr std::array<int, 4> kResetArea{ 276, 15, 14, 14 };

    /** The band's frequency in Hz, as its parameter last reported it. */
    const std::atomic<float>& freqValue;

private:
    // decoded when the pop-up first shows
    qvgui::LazyEmbeddedImage background{ "button_popup_background.png" };
    /** The background at the pixel size of the last paint. */
    juce::Image backgroundCache;
    PluginProcessor& processorRef;
    const size_t bandIdx;
    qvgui::UIBase& uiBase;

    qvgui::ImageToggleButton bypassButton, soloButton;
    juce::OwnedArray<qvgui::ButtonCusAttachment<false>> buttonAttachments;
    qvgui::CompactCombobox fTypeBox, slopeBox, lrTypeBox;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> boxAttachments;
    qvgui::SvgToggleButton resetButton;
    qvgui::TwoValueRotarySlider freqSlider, gainSlider, qSlider;
    PitchLabel pitchLabel;
    juce::OwnedArray<qvgui::SliderAttachment> sliderAttachments;

    std::atomic<bool> hasGain{ true }, bypassed{ false };
    std::atomic<int> fType{ 0 };
    /** Whether the type box shows the locked look (low pass, high pass); message thread. */
    bool typeLocked = false;
    std::array<juce::Label*, 3> valueLabels{};
    juce::Slider* dragSlider = nullptr;
    juce::Label* dragLabel = nullptr;
    /** The band's fType and bypass: any thread, store and post only. */
    std::unique_ptr<qvp::ScopedParameterListener> fTypeListener, bypassListener;

    void fTypeChanged (float value);
    void bypassChanged (float value);
    /** The value label (0 frequency, 1 gain, 2 Q) whose area holds the point, or -1. */
    static int labelAt (juce::Point<int> p);
    /** Message thread: the type box locked for low pass and high pass, changeable otherwise. */
    void applyTypeLock (int type);
    juce::MouseEvent forSlider (const juce::MouseEvent& e) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonPopUpBackground)
};
} // namespace qvpanel
