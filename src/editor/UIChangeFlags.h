// What the editor learns from the UI-state tree: it listens to every parameter of it, and a change
// raises one of two flags (the window size, or any other setting, which needs a look-and-feel
// refresh). note() runs on whatever thread wrote the parameter; takeLookRefresh() on the message
// thread.
#pragma once

#include "params/ParameterRefs.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace qvpanel
{
/** The UI-state parameters the editor listens to, in the order it registers them: all of them,
    so that every saved setting reaches the open editor. */
std::vector<const qvp::ParameterRef*> editorListenedRefs (const qvp::StateParameterRefs& s);

/** Whether ref is one of s's window width and height. */
bool isWindowSize (const qvp::StateParameterRefs& s, const qvp::ParameterRef& ref) noexcept;

/** Kept apart so that neither kind of change hides the other: a colour change followed by a
    resize before the update still refreshes the look. */
class UIChangeFlags
{
public:
    /** Records a change of a parameter: of the window size, or of another setting. Any thread;
        lock-free. */
    void note (bool isWindowSizeChange) noexcept;

    /** Clears both flags; true when some setting other than the size changed since the last
        call. Message thread. */
    bool takeLookRefresh() noexcept;

    std::atomic<bool> isSizeChange{ false };
    std::atomic<bool> isLookChange{ false };
};
} // namespace qvpanel
