// Opening the editor: constructing it on a processor and laying it out at its stored size (the
// window itself is the host's; the part measured is the plug-in's own work). BM_EditorOpen opens
// one editor after another on one processor; BM_EditorFirstOpen measures the first editor of a
// fresh process (a child run of this program): construction and the first paint of the whole
// editor, which decode the pictures it draws.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>

namespace
{
constexpr const char* kChildVariable = "OSTRIVO_BENCH_FIRST_OPEN_CHILD";
constexpr const char* kOpenMark = "first editor open ms: ";
constexpr const char* kCpuMark = "cpu ms: ";
constexpr const char* kConstructionMark = "construction ms: ";
constexpr const char* kProcessCpuMark = "whole process ms: ";

double cpuMs (clockid_t clock)
{
    timespec t{};
    clock_gettime (clock, &t);
    return double (t.tv_sec) * 1e3 + double (t.tv_nsec) * 1e-6;
}

void BM_EditorOpen (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        benchmark::DoNotOptimize (editor.get());
    }
    state.SetLabel ("target: well under 300 ms");
}
BENCHMARK (BM_EditorOpen)->Unit (benchmark::kMillisecond)->MinTime (benchtime::minTime (0.5));

/** The child's part: the first editor of its process built and painted, timed and printed. */
void BM_EditorFirstOpenChild (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    for (auto _ : state)
    {
        const double t0 = juce::Time::getMillisecondCounterHiRes(),
                     c0 = cpuMs (CLOCK_THREAD_CPUTIME_ID), p0 = cpuMs (CLOCK_PROCESS_CPUTIME_ID);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        const double built = juce::Time::getMillisecondCounterHiRes() - t0;
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        const double ms = juce::Time::getMillisecondCounterHiRes() - t0;
        const double cpu = cpuMs (CLOCK_THREAD_CPUTIME_ID) - c0;
        const double processCpu = cpuMs (CLOCK_PROCESS_CPUTIME_ID) - p0;
        benchmark::DoNotOptimize (picture);
        std::printf ("%s%.3f %s%.3f %s%.3f %s%.3f\n", kOpenMark, ms, kCpuMark, cpu,
                     kConstructionMark, built, kProcessCpuMark, processCpu);
        std::fflush (stdout);
    }
}
// registered only in the child process
[[maybe_unused]] const bool childRegistered = []
{
    if (std::getenv (kChildVariable) != nullptr)
        benchmark::RegisterBenchmark ("BM_EditorFirstOpenChild", BM_EditorFirstOpenChild)
            ->Iterations (1);
    return true;
}();

void BM_EditorFirstOpen (benchmark::State& state)
{
    // A host keeps its own windows, and with them its connection to the display, while it opens a
    // plug-in's editor. Without one, each child here would be the display's only client, and an X
    // server resets itself when its last client leaves: the next child would wait out that reset
    // (tens of milliseconds, more on a large screen), which no editor in a host meets.
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::Desktop::getInstance().getDisplays();
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    setenv (kChildVariable, "1", 1);
    double threadCpuMs = 0.0, processCpuMs = 0.0, constructionMs = 0.0;
    for (auto _ : state)
    {
        juce::ChildProcess child;
        if (!child.start (juce::StringArray{ self.getFullPathName(),
                                             "--benchmark_filter=^BM_EditorFirstOpenChild/" }))
        {
            state.SkipWithError ("cannot start the child process");
            break;
        }
        const auto output = child.readAllProcessOutput();
        const auto value = [&output] (const char* label)
        {
            const auto at = output.indexOf (label);
            return at < 0 ? -1.0
                          : output.substring (at + int (std::strlen (label))).getDoubleValue();
        };
        const double ms = value (kOpenMark);
        if (ms < 0.0)
        {
            state.SkipWithError ("the child printed no time");
            break;
        }
        state.SetIterationTime (ms * 0.001);
        threadCpuMs += value (kCpuMark);
        processCpuMs += value (kProcessCpuMark);
        constructionMs += value (kConstructionMark);
    }
    unsetenv (kChildVariable);
    // The child's processor time for the same work (on a busy machine the wall time is longer):
    // its message thread's, and its whole process's (with the pictures decoded on a worker); and
    // the wall time of the construction alone.
    state.counters["cpu_ms"] = benchmark::Counter (threadCpuMs, benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_ms"] =
        benchmark::Counter (processCpuMs, benchmark::Counter::kAvgIterations);
    state.counters["construction_ms"] =
        benchmark::Counter (constructionMs, benchmark::Counter::kAvgIterations);
    state.SetLabel ("goal: first open <= 150 ms");
}
BENCHMARK (BM_EditorFirstOpen)
    ->Unit (benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations (benchtime::repeats (5));
} // namespace
