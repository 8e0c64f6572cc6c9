// Drives the editor's animation from the display's vertical blank, only while the editor is
// showing, and from a timer at the chosen refresh rate whenever no blank has come for a short
// while (a window on a display that gives none: no matching adapter output, a remote session, a
// virtual display). The showing state is re-checked on every visibility callback and, for hiding
// that sends none (a host minimising its window), by a 500 ms timer. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace qvpanel
{
/** How often the editor re-checks whether it is showing. */
inline constexpr int kShowingRecheckMs = 500;

/** How long without a display blank before the timer makes the frames. */
inline constexpr double kBlankSilenceSeconds = 0.25;

/** How often the timer looks for that silence while the blanks make the frames: as seldom as the
    silence is long (each look wakes the message loop, which in a host is the host's). */
inline constexpr int kBlankWatchMs = 250;

/** Where the frames come from: the display's blanks while they come, the timer once none has come
    for kBlankSilenceSeconds, and the blanks again as soon as one comes. Takes the time stamps
    from the caller, so tests drive it with synthetic ones. */
class FrameSource
{
public:
    /** Pacing starts at time t: the silence counts from here. */
    void start (double timeSeconds) noexcept;

    /** A display blank at time t: the blanks make the frames (again). */
    void blank (double timeSeconds) noexcept;

    /** A timer tick at time t: true when it is to make a frame, that is when no blank has come
        for kBlankSilenceSeconds. */
    bool timerTick (double timeSeconds) noexcept;

    /** Whether the timer makes the frames. */
    bool isTimerPacing() const noexcept { return timerPacing; }

    /** The interval the timer is to run at: the frame interval while it makes the frames, the
        watch interval while the blanks do. */
    int timerIntervalMs (int frameIntervalMs) const noexcept;

private:
    double lastBlank = 0.0;
    bool timerPacing = false;
};

class VBlankPacing : private juce::Timer
{
public:
    /** onFrame gets the frame's time in seconds; target is the component whose window paces;
        frameIntervalMs tells the timer's interval at the chosen refresh rate. */
    VBlankPacing (juce::Component& target, std::function<void (double)> onFrame,
                  std::function<int()> frameIntervalMs);
    ~VBlankPacing() override;

    /** Compares showingNow with the stored last state (the UI settings model keeps it) and, when
        they differ, stores it and starts or stops the vertical-blank callback and its timer.
        Returns whether anything changed. */
    bool update (bool& lastShowing, bool showingNow);

    /** Whether the vertical-blank callback is attached. */
    bool isRunning() const noexcept { return attachment != nullptr; }

    /** Whether the timer makes the frames (no blank came for a while). */
    bool isTimerPacing() const noexcept { return source.isTimerPacing(); }

    /** One frame, timed now (the framework's callback carries no time). */
    void frame();

    /** The display's blank: notes it, then makes a frame. */
    void blank();

private:
    void timerCallback() override;
    void retime();

    juce::Component& target;
    std::function<void (double)> onFrame;
    std::function<int()> frameIntervalMs;
    FrameSource source;
    std::unique_ptr<juce::VBlankAttachment> attachment;
};
} // namespace qvpanel
