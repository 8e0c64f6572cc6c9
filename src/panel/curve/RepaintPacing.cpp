#include "panel/curve/RepaintPacing.h"

#include <algorithm>

namespace qvpanel
{
namespace
{
double intervalSeconds (size_t refreshRateIndex) noexcept
{
    const auto index = std::min (refreshRateIndex, kRefreshIntervalsMs.size() - 1);
    return double (kRefreshIntervalsMs[index]) * 0.001;
}

// A gap this long is a pause (the editor hidden, the host busy), not the display's period.
constexpr double kLongestTickPeriod = 0.1;
// How much of a newly measured gap enters the learnt period.
constexpr double kPeriodSmoothing = 0.125;
} // namespace

bool RepaintPacing::tick (double timeStampSeconds, size_t refreshRateIndex) noexcept
{
    const double gap = timeStampSeconds - lastTickTime;
    if (lastTickTime >= 0.0 && gap > 0.0 && gap < kLongestTickPeriod)
        tickPeriod = tickPeriod > 0.0 ? tickPeriod + (gap - tickPeriod) * kPeriodSmoothing : gap;
    lastTickTime = timeStampSeconds;
    lastRefreshRateIndex = refreshRateIndex;
    return isDue (timeStampSeconds, refreshRateIndex);
}

bool RepaintPacing::isDue (double timeStampSeconds, size_t refreshRateIndex) const noexcept
{
    const double elapsedMs = (timeStampSeconds - intervalStart) * 1000.0;
    // Seconds cannot hold most whole milliseconds exactly: an elapsed time within a nanosecond of
    // the interval counts as equal to it, and equal is too early.
    return elapsedMs > intervalSeconds (refreshRateIndex) * 1000.0 + 1.0e-6;
}

bool RepaintPacing::requestRepaint (double timeStampSeconds) noexcept
{
    if (repaintPending)
        return false;
    repaintPending = true;
    startInterval (timeStampSeconds);
    lastRepaintTime = timeStampSeconds;
    return true;
}

void RepaintPacing::skipFrame (double timeStampSeconds) noexcept
{
    startInterval (timeStampSeconds);
}

void RepaintPacing::startInterval (double timeStampSeconds) noexcept
{
    // When this frame was due: one interval after the last one counted from. Counting the next
    // interval from there (instead of from now) keeps a tick that comes a little early from
    // waiting a whole tick more; never from before a quarter of a tick period ago, so ticks
    // further apart than the interval do not all pass, and never from before the last start
    // plus the interval, so repaints never come more often than the interval on average.
    const double due = intervalStart + intervalSeconds (lastRefreshRateIndex);
    const double earliest = timeStampSeconds - 0.25 * tickPeriod;
    intervalStart =
        intervalStarted ? std::min (timeStampSeconds, std::max (due, earliest)) : timeStampSeconds;
    intervalStarted = true;
}

bool RepaintPacing::takePainted() noexcept
{
    const bool was = repaintPending;
    repaintPending = false;
    return was;
}
} // namespace qvpanel
