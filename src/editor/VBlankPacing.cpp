#include "editor/VBlankPacing.h"

namespace qvpanel
{
VBlankPacing::VBlankPacing (juce::Component& targetComponent, std::function<void (double)> frame)
    : target (targetComponent)
    , onFrame (std::move (frame))
{
}

bool VBlankPacing::update (bool& lastShowing, bool showingNow)
{
    if (lastShowing == showingNow)
        return false;
    lastShowing = showingNow;
    if (showingNow)
        attachment = std::make_unique<juce::VBlankAttachment> (&target, [this] { frame(); });
    else
        attachment.reset();
    return true;
}

void VBlankPacing::frame()
{
    if (onFrame)
        onFrame (juce::Time::getMillisecondCounterHiRes() * 0.001);
}
} // namespace qvpanel
