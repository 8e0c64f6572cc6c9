// The three handles of one band on the curve: the main handle (frequency left and right, gain up
// and down), the target handle (target gain) and the side handle (side-chain filter frequency, on
// a line near the bottom). Lays their areas out by filter type, selects its band when a handle is
// clicked and shows its pop-up, flips the band's bypass on a double-click of the main handle, and
// records what its parameters say in atomics and flags that the curve panel's repaint callback
// takes.
//
// Threads: the parameter listeners on whatever thread writes the parameter (atomics only);
// everything else on the message thread.
#pragma once

#include "gui/Dragger.h"
#include "gui/UIBase.h"
#include "panel/band/ButtonPopUp.h"
#include "panel/band/GainDraggerParameterAttach.h"
#include "params/ScopedParameterListener.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace qvpanel
{
class FilterButtonPanel : public juce::Component
{
public:
    FilterButtonPanel (size_t bandIndex, PluginProcessor& processor, qvgui::UIBase& base);
    ~FilterButtonPanel() override;

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;

    /** Switches the main handle on or off; the target and side handles go off quietly. */
    void setSelected (bool f);

    /** The handles' frequency mapping: plain logarithmic from 10 Hz to 20 kHz. */
    static const juce::NormalisableRange<float> kFreqRange;

    /** The band's parameter of this base id. */
    juce::RangedAudioParameter& parameter (qvp::ParameterRef qvp::BandParameterRefs::*member) const;

    PluginProcessor& processorRef;
    qvgui::UIBase& uiBase;

    qvgui::Dragger mainDragger, targetDragger, sideDragger;
    ButtonPopUp buttonPopUp;

    std::unique_ptr<qvgui::GainDraggerParameterAttach> mainAttachment;
    std::unique_ptr<qvgui::GestureDraggerAttach> targetAttachment, sideAttachment;

    std::atomic<float> maximumDB{ 12.0f };
    std::atomic<int> fType{ 0 }, lrType{ 0 };
    const size_t bandIdx;
    std::atomic<float>* selectedBandRaw = nullptr;
    std::atomic<bool> dynamicOn{ false }, isSelectedBand{ false }, isActive{ false };
    std::atomic<bool> toUpdateVisibility{ false }, toUpdateAttach{ false }, toUpdateBounds{ false },
        toUpdateDynamicAttach{ false }, toUpdateLRType{ false };
    std::atomic<bool> targetHovered{ false };

private:
    void updateColours();
    void selectBand();
    void sideClicked();
    static void setWithinGesture (juce::RangedAudioParameter& p, float normalised);

    /** The followed parameters: the band's fType, lrType, dynamicOn and active, and
        selectedBandIdx. */
    enum Followed : size_t
    {
        kFType = 0,
        kLRType,
        kDynamicOn,
        kActive,
        kSelected
    };
    /** Any thread: stores a followed parameter's value and raises the flags it concerns. */
    void parameterChanged (Followed which, float value);
    std::vector<std::unique_ptr<qvp::ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterButtonPanel)
};
} // namespace qvpanel
