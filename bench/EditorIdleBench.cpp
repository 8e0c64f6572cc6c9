// An open editor left alone: the processor time per second of wall time of the message thread
// and of the whole process (every thread of the editor: the message thread, the curve builder,
// the analyzers, the framework's own; no audio plays) while the editor shows on a display at a
// 60 Hz refresh rate (needs an X display, e.g. xvfb-run). The goal: the whole process at most 1 %
// of one core.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchDisplay.h"
#include "BenchTime.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace benchdisplay;

/** What the editor adds to the process, beside it: none, a plain window of the editor's size
    (what the framework costs for any window it shows), or the editor itself. */
enum class Shown
{
    nothing,
    plainWindow,
    editor
};

/** The process's and the message thread's share of one core while the loop runs for a while
    with the processor (no audio) and what is shown. */
void idleShares (benchmark::State& state, Shown shown)
{
    if (!prepareDisplay())
    {
        state.SkipWithError ("needs an X display");
        return;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    if (auto* rate = processor.state.getParameter ("refresh_rate"))
        rate->setValueNotifyingHost (rate->convertTo0to1 (2.0f)); // "60 Hz"
    std::unique_ptr<juce::Component> window;
    if (shown == Shown::editor)
        window.reset (processor.createEditor());
    else if (shown == Shown::plainWindow)
    {
        window = std::make_unique<juce::Component>();
        window->setSize (1000, 700);
        window->setOpaque (true);
    }
    if (window != nullptr)
    {
        window->addToDesktop (0);
        window->setVisible (true);
    }
    pumpFor (benchtime::isSmokeRun() ? 0.05 : 1.0); // first paints and the builder's first passes

    const double duration = benchtime::isSmokeRun() ? 0.05 : 2.0;
    double messageCpu = 0.0, processCpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const double t0 = juce::Time::getMillisecondCounterHiRes() * 0.001;
        const double m0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const double p0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        pumpFor (duration);
        messageCpu += cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - m0;
        processCpu += cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - p0;
        wall += juce::Time::getMillisecondCounterHiRes() * 0.001 - t0;
    }
    state.counters["message_thread_pct"] = 100.0 * messageCpu / wall;
    state.counters["process_pct"] = 100.0 * processCpu / wall;

    if (window != nullptr)
        window->setVisible (false);
    pumpFor (0.1);
    window.reset();
    pumpFor (0.1);
}

void BM_EditorIdleAt60Hz (benchmark::State& state)
{
    idleShares (state, Shown::editor);
    state.SetLabel ("goal: process_pct (all threads) <= 1 % beside BM_IdleWithoutEditor's");
}
BENCHMARK (BM_EditorIdleAt60Hz)->Unit (benchmark::kSecond)->Iterations (3);

// The references: the processor alone (its own timers), and a plain window beside it.
void BM_IdleWithoutEditor (benchmark::State& state)
{
    idleShares (state, Shown::nothing);
}
BENCHMARK (BM_IdleWithoutEditor)->Unit (benchmark::kSecond)->Iterations (3);

void BM_IdlePlainWindow (benchmark::State& state)
{
    idleShares (state, Shown::plainWindow);
}
BENCHMARK (BM_IdlePlainWindow)->Unit (benchmark::kSecond)->Iterations (3);
} // namespace
