// One band's link button on the curve: a toggle of the band's singleDynLink (the side-chain
// filter follows the target range), shown for the selected band while its dynamics are on, near
// the bottom above the band's side handle. A double-click on the side handle with control and
// the right button toggles the band's sideSolo.
//
// Threads: the parameter listeners' callbacks on whatever thread writes the parameters (atomics
// only); everything else on the message thread.
#pragma once

#include "gui/Dragger.h"
#include "gui/ToggleButtons.h"
#include "gui/UIBase.h"
#include "panel/band/ButtonCusAttachment.h"
#include "params/ScopedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace qvpanel
{
class LinkButtonPanel : public juce::Component
{
public:
    LinkButtonPanel (const qvp::ParameterRefs& parameterRefs, qvgui::UIBase& base,
                     qvgui::Dragger& side, size_t band);
    ~LinkButtonPanel() override;

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    /** Message thread: centres the button horizontally on x (the side handle), inside the panel. */
    void followX (float x);

    const qvp::BandParameterRefs& refs;
    qvgui::UIBase& uiBase;
    qvgui::Dragger& sideDragger;
    qvgui::SvgToggleButton linkButton;
    juce::OwnedArray<qvgui::ButtonCusAttachment<false>> buttonAttachments;
    const size_t bandIdx;
    std::atomic<bool> dynamicOn{ false }, isSelectedBand{ false };

private:
    float buttonSize = 0.0f, buttonY = 0.0f, centreX = 0.0f;
    /** dynamicOn of the band and selectedBandIdx. */
    std::unique_ptr<qvp::ScopedParameterListener> dynamicListener, selectedBandListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkButtonPanel)
};
} // namespace qvpanel
