// The narrow strip beside the curve area that chooses the dB span of the response curves and the
// floor of the spectrum display, and labels the grid's five inner level lines on both scales.
// Message thread only.
#pragma once

#include "gui/CompactCombobox.h"
#include "gui/UIBase.h"
#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace qvpanel
{
class ScalePanel : public juce::Component,
                   public juce::SettableTooltipClient,
                   public juce::AsyncUpdater
{
public:
    ScalePanel (const qvp::NAParameterRefs& refs, qvgui::UIBase& base);
    ~ScalePanel() override;

    /** Reads both boxes into maxDB and minFFTDB (an index outside the tables keeps the old value)
        and repaints. */
    void refreshScale();
    void handleAsyncUpdate() override { refreshScale(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** The tooltip follows the language setting. */
    void lookAndFeelChanged() override;

    /** The texts of the five rows, top to bottom: curve level (left), spectrum level (right,
        empty when dropped). */
    juce::String getLeftLabel (int row) const;
    juce::String getRightLabel (int row) const;

    qvgui::CompactCombobox& getMaxDBBox() noexcept { return maxDBBox; }
    qvgui::CompactCombobox& getMinFFTBox() noexcept { return minFFTBox; }
    float getMaxDB() const noexcept { return maxDB.load(); }
    float getMinFFTDB() const noexcept { return minFFTDB.load(); }

private:
    qvgui::UIBase& uiBase;
    qvgui::CompactCombobox maxDBBox, minFFTBox;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> boxAttachments;
    std::atomic<float> maxDB{ 12.0f }, minFFTDB{ -72.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalePanel)
};
} // namespace qvpanel
