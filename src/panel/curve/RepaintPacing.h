// The pacing of the curve display's repaints: at most one per refresh interval of the chosen
// refresh rate, never a new one while the previous one has not been painted, and one builder pass
// after each painted repaint. Message thread only; the time stamps come from the caller (the
// vertical-blank callback), so tests drive it with synthetic ones.
#pragma once

#include <array>
#include <cstddef>

/** The least time between two curve repaints in ms, by refresh-rate choice ("25 Hz", "30 Hz",
    "60 Hz", "90 Hz", "120 Hz"); the sixth entry belongs to no choice. */
inline constexpr std::array<int, 6> kRefreshIntervalsMs{ 39, 33, 16, 11, 8, 0 };

namespace qvpanel
{
class RepaintPacing
{
public:
    /** One display tick: notes its time (to learn how far apart ticks come) and tells whether it
        is due (isDue). */
    bool tick (double timeStampSeconds, size_t refreshRateIndex) noexcept;

    /** Whether more than the refresh rate's interval has passed since the last repaint (equal is
        too early). Indices beyond the table take its last entry.

        Display ticks jitter: one that comes a little early must not wait a whole tick more (a
        60 Hz display at "60 Hz" would paint about 49 frames a second). So the interval is counted
        from when the last repaint was due rather than from when it happened, as long as that is
        no more than a quarter of a tick period (learnt by tick) earlier. Repaints then never
        come more often than the interval on average, and with ticks slower than the interval
        every other tick still waits. */
    bool isDue (double timeStampSeconds, size_t refreshRateIndex) const noexcept;

    /** The end of a tick that was due: true when the caller is to repaint now (the repaint is
        then pending and the time recorded); false while the previous repaint is still pending,
        which leaves the time as it was so that the next tick tries again at once. */
    bool requestRepaint (double timeStampSeconds) noexcept;

    /** The end of a tick that was due and found nothing to repaint (the frame on screen is
        complete): the next tick is due an interval later, as after a repaint, so that a display
        at rest looks for changes at the chosen rate rather than at every display tick. */
    void skipFrame (double timeStampSeconds) noexcept;

    /** After a paint: true when it was a requested repaint (the builder is to run once now); the
        repaint is then no longer pending. */
    bool takePainted() noexcept;

    double getLastRepaintTime() const noexcept { return lastRepaintTime; }
    bool isRepaintPending() const noexcept { return repaintPending; }

    /** The learnt time between display ticks in seconds; 0 before two ticks came. */
    double getTickPeriod() const noexcept { return tickPeriod; }

private:
    void startInterval (double timeStampSeconds) noexcept;

    double lastRepaintTime = 0.0;
    // Where the interval to the next repaint counts from: the last repaint's (or skipped
    // frame's) time, or up to a quarter of a tick period before it when that frame was due
    // earlier.
    double intervalStart = 0.0;
    size_t lastRefreshRateIndex = 0;
    double lastTickTime = -1.0;
    double tickPeriod = 0.0;
    bool repaintPending = false;
    bool intervalStarted = false;
};
} // namespace qvpanel
