// How long the benchmarks run. By hand each runs as long as it asks for; in a smoke run (the
// environment variable OSTRIVO_BENCH_SMOKE set, as the test run does) each runs only long enough
// to show that it still builds and runs through, and no figure it prints means anything.
#pragma once

#include <cstdlib>

namespace benchtime
{
inline bool isSmokeRun() noexcept
{
    static const bool smoke = std::getenv ("OSTRIVO_BENCH_SMOKE") != nullptr;
    return smoke;
}

/** The least time a benchmark runs, in seconds: its own, or a millisecond in a smoke run. */
inline double minTime (double seconds) noexcept
{
    return isSmokeRun() ? 0.001 : seconds;
}

/** How often a calibration repeats what it times: its own count, or once in a smoke run. */
inline int repeats (int count) noexcept
{
    return isSmokeRun() ? 1 : count;
}

/** How many host blocks a benchmark processes to settle before it times: its own count, or a
    few in a smoke run (enough to carry state from one block into the next). */
inline int settlingBlocks (int count) noexcept
{
    return isSmokeRun() ? (count < 4 ? count : 4) : count;
}
} // namespace benchtime
