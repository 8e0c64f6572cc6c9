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
    /** Whether more than the refresh rate's interval has passed since the last repaint (equal is
        too early). Indices beyond the table take its last entry. */
    bool isDue (double timeStampSeconds, size_t refreshRateIndex) const noexcept;

    /** The end of a tick that was due: true when the caller is to repaint now (the repaint is
        then pending and the time recorded); false while the previous repaint is still pending,
        which leaves the time as it was so that the next tick tries again at once. */
    bool requestRepaint (double timeStampSeconds) noexcept;

    /** After a paint: true when it was a requested repaint (the builder is to run once now); the
        repaint is then no longer pending. */
    bool takePainted() noexcept;

    double getLastRepaintTime() const noexcept { return lastRepaintTime; }
    bool isRepaintPending() const noexcept { return repaintPending; }

private:
    double lastRepaintTime = 0.0;
    bool repaintPending = false;
};
} // namespace qvpanel
