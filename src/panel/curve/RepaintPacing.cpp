#include "panel/curve/RepaintPacing.h"

#include <algorithm>

namespace qvpanel
{
bool RepaintPacing::isDue (double timeStampSeconds, size_t refreshRateIndex) const noexcept
{
    const auto index = std::min (refreshRateIndex, kRefreshIntervalsMs.size() - 1);
    const double elapsedMs = (timeStampSeconds - lastRepaintTime) * 1000.0;
    // Seconds cannot hold most whole milliseconds exactly: an elapsed time within a nanosecond of
    // the interval counts as equal to it, and equal is too early.
    return elapsedMs > double (kRefreshIntervalsMs[index]) + 1.0e-6;
}

bool RepaintPacing::requestRepaint (double timeStampSeconds) noexcept
{
    if (repaintPending)
        return false;
    repaintPending = true;
    lastRepaintTime = timeStampSeconds;
    return true;
}

bool RepaintPacing::takePainted() noexcept
{
    const bool was = repaintPending;
    repaintPending = false;
    return was;
}
} // namespace qvpanel
