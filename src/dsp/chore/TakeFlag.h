// takeFlag: the reading side of a change flag that writers raise by exchange after storing the
// value. Any thread may call it; it allocates, locks and waits for nothing.
#pragma once

#include <atomic>

namespace qvdsp::chore
{
/** True, and the flag lowered, when the flag was raised. A plain load comes first: a flag that
    is down needs no locked exchange, which would cost a full barrier on every block. */
inline bool takeFlag (std::atomic<bool>& flag) noexcept
{
    return flag.load() && flag.exchange (false);
}
} // namespace qvdsp::chore
