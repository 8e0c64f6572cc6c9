// Drives the editor's animation from the display's vertical blank, only while the editor is
// showing. The showing state is re-checked on every visibility callback and, for hiding that
// sends none (a host minimising its window), by a 500 ms timer. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qvpanel
{
/** How often the editor re-checks whether it is showing. */
inline constexpr int kShowingRecheckMs = 500;

class VBlankPacing
{
public:
    /** onFrame gets the frame's time in seconds; target is the component whose window paces. */
    VBlankPacing (juce::Component& target, std::function<void (double)> onFrame);

    /** Compares showingNow with the stored last state (the UI settings model keeps it) and, when
        they differ, stores it and starts or stops the vertical-blank callback. Returns whether
        anything changed. */
    bool update (bool& lastShowing, bool showingNow);

    /** Whether the vertical-blank callback is attached. */
    bool isRunning() const noexcept { return attachment != nullptr; }

    /** One frame, timed now (the framework's callback carries no time). */
    void frame();

private:
    juce::Component& target;
    std::function<void (double)> onFrame;
    std::unique_ptr<juce::VBlankAttachment> attachment;
};
} // namespace qvpanel
