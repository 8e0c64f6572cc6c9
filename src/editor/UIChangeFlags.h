// What the editor learns from the UI-state tree: the 51 identifiers it listens to, and the two
// flags that a change raises (the window size, or any other setting that needs a look-and-feel
// refresh). note() runs on whatever thread wrote the parameter; takeLookRefresh() on the message
// thread.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

namespace qvpanel
{
/** The UI-state identifiers the editor listens to, in the order it registers them. */
extern const std::array<const char*, 51> kEditorListenedIDs;

/** Whether the identifier is "window_w" or "window_h". */
bool isWindowSizeID (const juce::String& id) noexcept;

/** Kept apart so that neither kind of change hides the other: a colour change followed by a
    resize before the update still refreshes the look. */
class UIChangeFlags
{
public:
    /** Records a change of the identifier. Any thread; lock-free. */
    void note (const juce::String& id) noexcept;

    /** Clears both flags; true when some setting other than the size changed since the last
        call. Message thread. */
    bool takeLookRefresh() noexcept;

    std::atomic<bool> isSizeChange{ false };
    std::atomic<bool> isLookChange{ false };
};
} // namespace qvpanel
