// An open editor left alone: the processor time per second of wall time of the message thread
// and of the whole process (every thread: the message thread, the curve builder, the analyzers,
// the framework's own; no audio plays) while the editor shows on a display at a 60 Hz refresh
// rate (needs an X display, e.g. xvfb-run), and the whole process's without the editor, measured
// by turns in the same process: the difference is the editor's cost, whose goal is at most 1 % of
// one core. (The processor alone keeps a timer of its own running.)
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchDisplay.h"
#include "BenchTime.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace benchdisplay;

/** What is shown beside the processor: a plain window of the editor's size
    (what the framework costs for any window it shows), or the editor itself. */
enum class Shown
{
    plainWindow,
    editor
};

/** The process's and the message thread's CPU time and the wall time of a while of the message
    loop. */
struct Shares
{
    double message = 0.0, process = 0.0, wall = 0.0;

    void measure (double seconds)
    {
        const double t0 = nowSeconds();
        const double m0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const double p0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        pumpFor (seconds);
        message += cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - m0;
        process += cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - p0;
        wall += nowSeconds() - t0;
    }
};

/** The shares of one core while the loop runs with the processor (no audio) and what is shown,
    and, measured by turns with it, with nothing shown: the difference of the two is what the
    shown window costs in all of its threads. */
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
    const bool smoke = benchtime::isSmokeRun();
    const double duration = smoke ? 0.05 : 2.0;
    Shares with, without;
    for (auto _ : state)
    {
        without.measure (duration);
        std::unique_ptr<juce::Component> window;
        if (shown == Shown::editor)
            window.reset (processor.createEditor());
        else
        {
            window = std::make_unique<juce::Component>();
            window->setSize (1000, 700);
            window->setOpaque (true);
        }
        window->addToDesktop (0);
        window->setVisible (true);
        pumpFor (smoke ? 0.05 : 1.0); // first paints and the builder's first passes
        with.measure (duration);
        window->setVisible (false);
        pumpFor (0.1);
        window.reset();
        pumpFor (0.1);
    }
    state.counters["message_thread_pct"] = 100.0 * with.message / with.wall;
    state.counters["process_pct"] = 100.0 * with.process / with.wall;
    state.counters["without_pct"] = 100.0 * without.process / without.wall;
    state.counters["window_all_threads_pct"] =
        100.0 * (with.process / with.wall - without.process / without.wall);
}

void BM_EditorIdleAt60Hz (benchmark::State& state)
{
    idleShares (state, Shown::editor);
    state.SetLabel ("goal: window_all_threads_pct (the editor's threads) <= 1 %");
}
BENCHMARK (BM_EditorIdleAt60Hz)->Unit (benchmark::kSecond)->Iterations (3);

// The reference: a plain window of the editor's size (what the framework costs for any window).
void BM_IdlePlainWindow (benchmark::State& state)
{
    idleShares (state, Shown::plainWindow);
}
BENCHMARK (BM_IdlePlainWindow)->Unit (benchmark::kSecond)->Iterations (3);
} // namespace
