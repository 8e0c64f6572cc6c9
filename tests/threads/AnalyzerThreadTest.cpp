// The analyzer threads: started, woken and stopped on demand and by the destructor, several
// analyzers preparing their transforms at once, and a preparation that waits for a pass.
#include "analyzer/AnalyzerTestUtils.h"

#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using PrePost = qvdsp::analyzer::PrePostFFTAnalyzer<double>;
using Conflict = qvdsp::analyzer::ConflictAnalyzer<double>;
using namespace analyzertest;

namespace
{
/** The number of this process's threads. The analyzers' names are longer than the 15 characters
    that the system keeps, so their threads cannot be told apart by their system names; and a
    sanitizer may add a thread of its own when the first thread starts, so the tests compare
    the counts while running and after stopping. */
std::size_t threadCount()
{
    const std::filesystem::directory_iterator tasks ("/proc/self/task");
    return static_cast<std::size_t> (std::distance (begin (tasks), end (tasks)));
}

/** Waits up to two seconds for the condition; the worker thread answers in well under that. */
bool eventually (const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return condition();
}

/** Delivers what is queued on the message thread (this test's thread), for up to 100 ms. */
void pumpMessages()
{
    testsupport::pumpMessagesFor (100);
}

} // namespace

TEST (AnalyzerThreads, PrePostStartsWakesAndStopsOnDemand)
{
    PrePost analyzer (12);
    analyzer.prepare (48000.0);
    EXPECT_EQ (analyzer.getThreadName(), "pre_post_analyzer");
    EXPECT_FALSE (analyzer.isThreadRunning());
    const std::size_t idle = threadCount();

    // Not wanted: an update starts nothing.
    analyzer.handleAsyncUpdate();
    EXPECT_FALSE (analyzer.isThreadRunning());

    // Wanted: the first update starts the thread, which makes one pass at once.
    analyzer.setON (true);
    analyzer.handleAsyncUpdate();
    ASSERT_TRUE (analyzer.isThreadRunning());
    ASSERT_TRUE (eventually ([&] { return analyzer.isFrameReady.load(); }));
    const std::size_t running = threadCount();
    EXPECT_GE (running, idle + 1);
    EXPECT_TRUE (analyzer.core.consumeOutput (0));

    // It sleeps until woken; each update wakes it for one more pass.
    for (int frame = 0; frame < 3; ++frame)
    {
        analyzer.isFrameReady.store (false);
        analyzer.handleAsyncUpdate();
        ASSERT_TRUE (eventually ([&] { return analyzer.isFrameReady.load(); })) << frame;
        EXPECT_TRUE (analyzer.core.consumeOutput (0));
    }

    // Not wanted any more: the update stops it and waits for it.
    analyzer.setON (false);
    analyzer.handleAsyncUpdate();
    EXPECT_FALSE (analyzer.isThreadRunning());
    EXPECT_TRUE (eventually ([&] { return threadCount() == running - 1; }));
}

TEST (AnalyzerThreads, PrePostSleepsWithoutAWakeUp)
{
    PrePost analyzer (12);
    analyzer.prepare (48000.0);
    analyzer.setON (true);
    analyzer.handleAsyncUpdate();
    ASSERT_TRUE (eventually ([&] { return analyzer.isFrameReady.load(); }));

    analyzer.isFrameReady.store (false);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_FALSE (analyzer.isFrameReady.load());
    EXPECT_TRUE (analyzer.isThreadRunning());
}

TEST (AnalyzerThreads, PrePostIsDrivenThroughTheMessageThread)
{
    PrePost analyzer (12);
    analyzer.prepare (48000.0);
    analyzer.setON (true);
    analyzer.triggerAsyncUpdate();
    EXPECT_FALSE (analyzer.isThreadRunning()); // nothing happens before the message loop runs
    pumpMessages();
    EXPECT_TRUE (analyzer.isThreadRunning());

    analyzer.setON (false);
    analyzer.triggerAsyncUpdate();
    pumpMessages();
    EXPECT_FALSE (analyzer.isThreadRunning());
}

TEST (AnalyzerThreads, AFrameWakesTheRunningPrePostWorkerWithoutTheMessageThread)
{
    PrePost analyzer (12);
    analyzer.prepare (48000.0);
    analyzer.setON (true);
    analyzer.wakeForFrame(); // not running: the update on the message thread starts it
    EXPECT_FALSE (analyzer.isThreadRunning());
    pumpMessages();
    ASSERT_TRUE (analyzer.isThreadRunning());
    ASSERT_TRUE (eventually ([&] { return analyzer.isFrameReady.load(); }));

    // Running: each frame wakes it at once from another thread, with no message delivered.
    for (int frame = 0; frame < 3; ++frame)
    {
        analyzer.isFrameReady.store (false);
        std::thread ([&] { analyzer.wakeForFrame(); }).join();
        ASSERT_TRUE (eventually ([&] { return analyzer.isFrameReady.load(); })) << frame;
    }

    analyzer.setON (false);
    analyzer.wakeForFrame();
    pumpMessages();
    EXPECT_FALSE (analyzer.isThreadRunning());
}

TEST (AnalyzerThreads, ConflictStartsWakesAndStops)
{
    Conflict analyzer (12);
    EXPECT_EQ (analyzer.getThreadName(), "conflict_analyzer");
    const std::size_t idle = threadCount();
    analyzer.prepare (48000.0);
    analyzer.setON (true);
    analyzer.toResetConflict.store (true);
    ASSERT_TRUE (analyzer.startThread (juce::Thread::Priority::low));
    ASSERT_TRUE (eventually ([&] { return analyzer.isConflictReady.load(); }));
    const std::size_t running = threadCount();
    EXPECT_GE (running, idle + 1);

    for (int frame = 0; frame < 3; ++frame)
    {
        analyzer.isConflictReady.store (false);
        analyzer.handleAsyncUpdate();
        ASSERT_TRUE (eventually ([&] { return analyzer.isConflictReady.load(); })) << frame;
    }

    analyzer.stopThread (-1);
    EXPECT_FALSE (analyzer.isThreadRunning());
    EXPECT_TRUE (eventually ([&] { return threadCount() == running - 1; }));
}

TEST (AnalyzerThreads, TheDestructorsStopRunningThreads)
{
    const std::size_t idle = threadCount();
    auto prePost = std::make_unique<PrePost> (12);
    auto conflict = std::make_unique<Conflict> (12);
    prePost->prepare (48000.0);
    conflict->prepare (48000.0);
    prePost->setON (true);
    prePost->handleAsyncUpdate();
    conflict->startThread (juce::Thread::Priority::low);
    ASSERT_TRUE (eventually ([&] { return threadCount() >= idle + 2; }));
    const std::size_t running = threadCount();

    // A wake-up still queued on the message thread must not outlive the analyzer either.
    prePost->triggerAsyncUpdate();
    conflict->triggerAsyncUpdate();
    prePost.reset();
    conflict.reset();
    EXPECT_TRUE (eventually ([&] { return threadCount() == running - 2; }));
    pumpMessages();
}

TEST (AnalyzerThreads, SeveralAnalyzersPrepareAtOnce)
{
    // FFTW's planner is not thread-safe: instances in one process plan and free concurrently.
    constexpr int kWorkers = 8;
    const std::vector<double> rates{ 44100.0, 96000.0, 192000.0, 384000.0, 48000.0 };
    std::vector<int> correct (kWorkers, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
    {
        workers.emplace_back (
            [w, &rates, &correct]
            {
                for (int round = 0; round < 10; ++round)
                {
                    PrePost prePost (static_cast<std::size_t> (11 + (w + round) % 3));
                    Conflict conflict (12);
                    for (const double rate : rates)
                    {
                        prePost.prepare (rate);
                        conflict.prepare (rate);
                    }

                    // The last preparation works: a sine shows where it should.
                    auto& core = conflict.core;
                    core.setTiltSlope (0.0f);
                    const std::size_t length = 2 * core.fftSize.load();
                    feed<2> (core, { makeSine (1000.0, 48000.0, 0.5, length),
                                     makeSine (3000.0, 48000.0, 0.5, length) });
                    const auto peak = [] (const auto& spectrum)
                    {
                        return static_cast<std::size_t> (
                            std::max_element (spectrum.begin(), spectrum.end()) - spectrum.begin());
                    };
                    if (peak (core.outDBs[0]) == nearestPoint (core, 1000.0)
                        && peak (core.outDBs[1]) == nearestPoint (core, 3000.0))
                        ++correct[static_cast<std::size_t> (w)];
                }
            });
    }
    for (auto& t : workers)
        t.join();
    for (int w = 0; w < kWorkers; ++w)
        EXPECT_EQ (correct[static_cast<std::size_t> (w)], 10) << "worker " << w;
}

namespace
{
/** CPU time this thread has used. */
std::chrono::nanoseconds threadCpuTime()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds (t.tv_sec) + std::chrono::nanoseconds (t.tv_nsec);
}
} // namespace

TEST (AnalyzerThreads, APreparationWaitingForAPassSleeps)
{
    // While a pass holds the core (held here for 400 ms, far longer than any real pass), a host
    // preparing the analyzer waits for it without burning a core.
    Conflict analyzer (12);
    auto& core = analyzer.core;

    // What the same preparation costs when nothing holds the core (planning and allocating; far
    // more under the sanitizers): only the time beyond it counts as waiting.
    std::chrono::nanoseconds ownCpu{};
    std::thread (
        [&]
        {
            const auto before = threadCpuTime();
            analyzer.prepare (96000.0);
            ownCpu = threadCpuTime() - before;
        })
        .join();
    analyzer.prepare (48000.0);

    std::atomic<bool> started{ false };
    std::chrono::nanoseconds waiterCpu{};
    std::thread preparing;
    {
        const std::lock_guard<std::mutex> pass (core.lock);
        preparing = std::thread (
            [&]
            {
                started.store (true);
                const auto before = threadCpuTime();
                analyzer.prepare (96000.0);
                waiterCpu = threadCpuTime() - before;
            });
        ASSERT_TRUE (eventually ([&] { return started.load(); }));
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
        EXPECT_NE (core.fftSize.load(), 8192u) << "the preparation did not wait";
    }
    preparing.join();
    EXPECT_EQ (core.fftSize.load(), 8192u);
    EXPECT_LT (waiterCpu - ownCpu, std::chrono::milliseconds (100));
}

// The settings' transform size changes while the audio thread feeds the analyzer and its worker
// runs: the audio thread's queue stays as it is, the worker's passes see one size or the other,
// and after the last change a sine shows where it should.
TEST (AnalyzerThreads, TheTransformSizeChangesWhileAudioRuns)
{
    PrePost analyzer (12);
    analyzer.prepare (48000.0);
    analyzer.core.setTiltSlope (0.0f);
    analyzer.setON (true);
    analyzer.isONCopy = true;
    analyzer.handleAsyncUpdate();
    ASSERT_TRUE (analyzer.isThreadRunning());

    std::atomic<bool> stop{ false };
    std::thread audio (
        [&]
        {
            const auto sine = makeSine (1000.0, 48000.0, 0.5, 48000);
            juce::AudioBuffer<double> block (2, 480), silence (2, 480);
            silence.clear();
            for (std::size_t at = 0; !stop.load(); at = (at + 480) % 47520)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < 480; ++n)
                        block.setSample (ch, n, 0.5 * sine[at + std::size_t (n)]);
                analyzer.push (block, block, silence);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

    // Frames as the display makes them: a wake-up, and the result taken.
    const auto frame = [&analyzer] (int ms)
    {
        analyzer.wakeForFrame();
        std::this_thread::sleep_for (std::chrono::milliseconds (ms));
        analyzer.core.consumeOutput (0);
    };
    for (int round = 0; round < 30; ++round)
    {
        analyzer.core.setBaseOrder (11 + std::size_t (round % 3));
        frame (5);
    }
    analyzer.core.setBaseOrder (12);
    // Passes on what arrives after the last change.
    for (int f = 0; f < 20; ++f)
        frame (10);
    stop.store (true);
    audio.join();

    analyzer.stopThread (-1);
    pumpMessages();
    EXPECT_EQ (analyzer.core.fftSize.load(), 4096u);
    analyzer.core.consumeOutput (0);
    {
        const std::lock_guard<std::mutex> guard (analyzer.core.lock);
        analyzer.core.toReset[0].store (true); // a pass that hands a result over
        analyzer.core.runSpectrumPass();
    }
    ASSERT_TRUE (analyzer.core.consumeOutput (0));
    const auto& spectrum = analyzer.core.consumerDBs[0];
    for (const float dB : spectrum)
        ASSERT_TRUE (std::isfinite (dB));
    const auto peak =
        std::size_t (std::max_element (spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_LE (std::abs (long (peak) - long (nearestPoint (analyzer.core, 1000.0))), 1L);
}
