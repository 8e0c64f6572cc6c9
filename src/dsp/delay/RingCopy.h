// Block copies into and out of one channel of a circular buffer: the writing and the delayed
// reading that the delay lines share. Each call copies at most twice (once when it wraps).
#pragma once

#include <algorithm>

namespace qvdsp::ring
{
/** Writes n samples (n <= size) into the line from position on. */
template <typename In, typename Stored>
void write (Stored* line, int size, int position, const In* in, int n) noexcept
{
    const int first = std::min (n, size - position);
    std::copy_n (in, first, line + position);
    std::copy_n (in + first, n - first, line);
}

/** Reads n samples (n <= size) starting delay samples before position. */
template <typename Stored, typename Out>
void readDelayed (const Stored* line, int size, int position, int delay, Out* out, int n) noexcept
{
    int read = position - delay;
    if (read < 0)
        read += size;
    const int first = std::min (n, size - read);
    std::copy_n (line + read, first, out);
    std::copy_n (line, n - first, out + first);
}

/** The position n samples further on. */
inline int advance (int position, int n, int size) noexcept
{
    position += n;
    return position >= size ? position - size : position;
}
} // namespace qvdsp::ring
