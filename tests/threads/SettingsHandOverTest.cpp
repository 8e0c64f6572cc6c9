// The settings hand-over between the threads that change settings and the audio thread: changes
// are taken whole, never while a writer is at work, and another thread's burst only once it has
// paused.
#include "dsp/chore/SettingsHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using HandOver = qvdsp::chore::SettingsHandOver<2, 4>;
using Taken = std::vector<std::pair<size_t, double>>;

/** What one take applies (group x 10 + slot, value), or nothing when it declines. */
Taken take (HandOver& handOver, bool settle = true)
{
    Taken taken;
    if (!handOver.take ([&] (size_t group, size_t slot, double value)
                        { taken.emplace_back (group * 10 + slot, value); },
                        settle))
        taken.emplace_back (99, 0.0);
    return taken;
}

const Taken declined{ { 99, 0.0 } };

TEST (SettingsHandOver, ChangesOnTheTakingThreadComeWholeAtTheNextTake)
{
    HandOver handOver;
    handOver.write (1, 2, 5.0);
    handOver.write (0, 3, 1.0);
    handOver.write (1, 2, 6.0);
    EXPECT_EQ (take (handOver), (Taken{ { 3, 1.0 }, { 12, 6.0 } }));
    EXPECT_EQ (take (handOver), Taken{});
    EXPECT_EQ (handOver.latest (1, 2), 6.0);
}

TEST (SettingsHandOver, NothingIsTakenWhileAWriterIsAtWorkOrHeld)
{
    HandOver handOver;
    {
        const HandOver::ScopedChange change (handOver);
        handOver.write (0, 0, 1.0);
        EXPECT_EQ (take (handOver), declined);
        handOver.write (0, 1, 2.0);
    }
    EXPECT_EQ (take (handOver), (Taken{ { 0, 1.0 }, { 1, 2.0 } }));

    std::atomic<int> batch{ 1 };
    handOver.holdWhile (&batch);
    handOver.write (1, 0, 3.0);
    EXPECT_EQ (take (handOver), declined);
    batch = 0;
    EXPECT_EQ (take (handOver), (Taken{ { 10, 3.0 } }));
}

TEST (SettingsHandOver, AnotherThreadsChangesWaitForItsPauseButNotLongerThanTheLongestWait)
{
    HandOver handOver;
    // Just written on another thread, it may be the first of a burst. (Checked only where this
    // thread came back within the pause: a busy machine may keep it away longer.)
    const auto justWritten = [&] (double value)
    {
        const auto before = HandOver::Clock::now();
        std::thread ([&] { handOver.write (0, 2, value); }).join();
        const auto taken = take (handOver);
        if (HandOver::Clock::now() - before < HandOver::kSettle)
        {
            EXPECT_EQ (taken, declined);
        }
        return taken != declined;
    };
    if (!justWritten (4.0))
    {
        // A preparation takes it as it is.
        EXPECT_EQ (take (handOver, false), (Taken{ { 2, 4.0 } }));
    }
    if (!justWritten (5.0))
    {
        std::this_thread::sleep_for (HandOver::kSettle);
        EXPECT_EQ (take (handOver), (Taken{ { 2, 5.0 } }));
    }

    // A writer that never pauses for long: its changes come after the longest wait at most.
    std::atomic<bool> stop{ false };
    std::thread busy (
        [&]
        {
            for (double v = 0.0; !stop; v += 1.0)
            {
                handOver.write (1, 1, v);
                std::this_thread::sleep_for (HandOver::kSettle / 8);
            }
        });
    // (A generous limit: the point is that it ends.)
    const auto limit = HandOver::Clock::now() + std::chrono::seconds (10);
    Taken taken;
    while ((taken.empty() || taken == declined) && HandOver::Clock::now() < limit)
    {
        taken = take (handOver);
        std::this_thread::sleep_for (HandOver::kSettle / 8);
    }
    stop = true;
    busy.join();
    EXPECT_EQ (taken.size(), 1u);
}
} // namespace
