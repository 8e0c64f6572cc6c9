// How long work takes beside other work, for tests that check that a cost grows in proportion to
// the input: the calling thread's processor time (not the wall clock, which a busy machine
// stretches), the least of a few runs. Linux; the test's own thread.
#pragma once

#include <ctime>
#include <functional>

namespace testsupport
{
/** The least processor time of the calling thread, in seconds, that one run of the work took. */
inline double leastThreadSeconds (const std::function<void()>& work, int runs = 3)
{
    auto now = []
    {
        timespec t{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return double (t.tv_sec) + double (t.tv_nsec) * 1e-9;
    };
    double least = 0.0;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = now();
        work();
        const auto took = now() - start;
        if (i == 0 || took < least)
            least = took;
    }
    return least;
}

/** How many times longer the work takes on the larger input than on the smaller one. For an input
    four times larger, a cost in proportion to the input gives about 4 (less, with a cost that does
    not grow), a quadratic one about 16. */
inline double growth (const std::function<void()>& smaller, const std::function<void()>& larger)
{
    return leastThreadSeconds (larger) / leastThreadSeconds (smaller);
}
} // namespace testsupport
