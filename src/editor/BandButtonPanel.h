// The row of eight band selector buttons under the curve display. A press selects the band, a
// double-click toggles its bypass; each button shows its band's filter type as an icon and, while
// its band is the selected one, a frame. Message thread, except the filter type's listener, which
// runs on whatever thread writes a band's filter type and only posts.
#pragma once

#include "gui/ToggleButtons.h"
#include "gui/UIBase.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class BandButton : public juce::Component, public juce::AsyncUpdater
{
public:
    BandButton (size_t band, const qvp::ParameterRefs& refs, qvgui::UIBase& base);
    ~BandButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void handleAsyncUpdate() override;

    qvgui::ImageToggleButton& getButton() noexcept { return button; }

    /** The icon index drawn for a filter type (0 peak ... 4 high pass), or -1 for none. */
    static int iconForFilterType (float fType) noexcept;

private:
    qvgui::ImageToggleButton button;
    /** Per filter type 0 ... 4: the icon on the "on" button and the white one on the "off". */
    std::array<std::unique_ptr<juce::Drawable>, 5> icons, whiteIcons;
    juce::RangedAudioParameter* fTypeParameter;
    juce::RangedAudioParameter* selectedBandParameter;
    int bandIdx;
    /** The band's filter type: posts a repaint. */
    std::unique_ptr<qvp::ScopedParameterListener> fTypeListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandButton)
};

class BandButtonPanel : public juce::Component
{
public:
    BandButtonPanel (const qvp::ParameterRefs& refs, qvgui::UIBase& base);
    ~BandButtonPanel() override;

    void resized() override;

    BandButton& getBandButton (size_t band) { return *buttons[int (band)]; }

private:
    juce::OwnedArray<BandButton> buttons;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandButtonPanel)
};
