// The pop-up beside a band's handle on the curve: a 296 by 106 frame with the band's compact
// controls, centred on the handle, held inside its parent horizontally, and set above or below
// the handle by filter type and the handle's height, with hysteresis. Message thread.
#pragma once

#include "panel/band/ButtonPopUpBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvpanel
{
class ButtonPopUp : public juce::Component
{
public:
    ButtonPopUp (PluginProcessor& processor, size_t band, qvgui::UIBase& base);
    ~ButtonPopUp() override;

    /** Places the pop-up beside the handle (a drag button of the band). */
    void updateBounds (juce::Component& handle);

    /** The pitch label names the band's frequency as it is now. Each frame runs it for every
        shown pop-up: only the selected band's is placed then, but a hovered one shows too. */
    void followFrequency();

    /** Shows the pop-up, cancelling a fade-out that would hide it again when it ends. */
    void show();

    void visibilityChanged() override;
    void resized() override;

    juce::Rectangle<int> getPopUpBounds() const noexcept { return popUpBounds; }
    float getDirection() const noexcept { return direction; }
    ButtonPopUpBackground& getBackground() noexcept { return background; }

private:
    const size_t bandIdx;
    qvgui::UIBase& uiBase;
    const std::atomic<float>& fType;
    float direction = -1.0f;
    juce::Rectangle<int> popUpBounds;
    float lastFreq = -1.0f;
    ButtonPopUpBackground background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonPopUp)
};
} // namespace qvpanel
