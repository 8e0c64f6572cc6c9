// The band reset button: switches the selected band off (its active flag of the non-automatable
// tree goes to 0), and every lasso-selected band with it when the selected band is one of them; the
// bands' own listeners then return their settings to the defaults. Message thread; band is written
// by the owner and read once per click.
#pragma once

#include "gui/ToggleButtons.h"
#include "gui/UIBase.h"
#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace qvpanel
{
/** The reset action: the active flag of band b goes to 0, and of every lasso-selected band when b
   is one of them, each band in its own gesture, in band order. Message thread. */
void resetBands (const qvp::ParameterRefs& refs, const qvgui::UIBase& base, size_t b);

class ResetComponent : public juce::Component
{
public:
    ResetComponent (const qvp::ParameterRefs& refs, qvgui::UIBase& base);

    void resized() override;

    /** Resets band b (and the lasso selection that holds it), each band in its own gesture. */
    void resetBand (size_t b);

    qvgui::SvgToggleButton& getButton() noexcept { return button; }

    /** The band a click resets. */
    std::atomic<size_t> band{ 0 };

private:
    const qvp::ParameterRefs& parameterRefs;
    qvgui::UIBase& uiBase;
    qvgui::SvgToggleButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetComponent)
};
} // namespace qvpanel
