// An open editor while noise plays through the processor in real time at 48 kHz: the share of one
// core taken by the message thread, the two analyzer threads, the curve builder, the audio thread
// and the whole process (needs an X display, e.g. xvfb-run). BM_EditorWithSpectraAt60Hz shows
// every spectrum (pre, post, side chain) and the conflict shading at 60 Hz; BM_EditorNoiseDefaults
// shows what a fresh editor shows (the pre and post spectra, the curves, the default refresh
// rate), whose goal is the message thread, the curve builder and the analyzers together at most
// 6 % of one core.
#include "dsp/ControllerView.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/NoisePlayer.h"

#include "BenchDisplay.h"
#include "BenchTime.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sys/resource.h>

namespace
{
using namespace benchdisplay;

/** The CPU time of another running thread, or 0 when it does not run. */
double threadCpuSeconds (pthread_t thread)
{
    clockid_t clock{};
    if (thread == pthread_t{} || pthread_getcpuclockid (thread, &clock) != 0)
        return 0.0;
    return cpuSeconds (clock);
}

pthread_t handleOf (juce::Thread& thread)
{
    return thread.isThreadRunning() ? reinterpret_cast<pthread_t> (thread.getThreadId())
                                    : pthread_t{};
}

template <typename Condition>
bool pumpUntil (Condition condition, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::dispatchNextMessageOnSystemQueue (false);
    }
    return true;
}

/** Runs the editor with noise playing; refreshRate: the "refresh_rate" choice, or -1 for its
    default; sideChain: the side-chain spectrum and the conflict shading shown too. */
void editorWithNoise (benchmark::State& state, int refreshRate, bool sideChain)
{
    if (!prepareDisplay())
    {
        state.SkipWithError ("needs an X display");
        return;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    if (auto* rate = processor.state.getParameter ("refresh_rate");
        rate != nullptr && refreshRate >= 0)
        rate->setValueNotifyingHost (rate->convertTo0to1 (float (refreshRate)));
    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
    editor->addToDesktop (0);
    editor->setVisible (true);

    // The external side chain shows its spectrum and switches the conflict shading on; pre and
    // post are on by default.
    auto& panel = editor->getMainPanel();
    auto& controller = processor.controller;
    auto& curves = panel.getCurvePanel();
    if (sideChain)
    {
        panel.getSideChainButton().triggerClick();
        if (!pumpUntil ([&] { return controller.view().conflictAnalyzer().isON.load(); }, 10.0))
        {
            state.SkipWithError ("the conflict analysis did not switch on");
            return;
        }
    }
    testsupport::NoisePlayer player (processor);
    if (sideChain)
        pumpUntil ([&] { return curves.conflictPanel.isVisible(); }, 10.0);
    pumpFor (benchtime::isSmokeRun() ? 0.05 : 1.0);

    const double window = benchtime::isSmokeRun() ? 0.05 : 2.0;
    double message = 0.0, prePost = 0.0, conflict = 0.0, builder = 0.0, audio = 0.0, process = 0.0,
           wall = 0.0, frames = 0.0, switches = 0.0;
    const auto messageSwitches = []
    {
        rusage usage{};
        getrusage (RUSAGE_THREAD, &usage);
        return double (usage.ru_nvcsw + usage.ru_nivcsw);
    };
    for (auto _ : state)
    {
        const auto prePostThread = handleOf (controller.view().prePostAnalyzer());
        const auto conflictThread = handleOf (controller.view().conflictAnalyzer());
        const auto builderThread = handleOf (curves);
        const auto audioThread = player.nativeHandle();

        const double t0 = juce::Time::getMillisecondCounterHiRes() * 0.001;
        const double m0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const double p0 = threadCpuSeconds (prePostThread);
        const double c0 = threadCpuSeconds (conflictThread);
        const double b0 = threadCpuSeconds (builderThread);
        const double a0 = threadCpuSeconds (audioThread);
        const double w0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        const int f0 = curves.repaintTracker.getCompletedPasses();
        const double s0 = messageSwitches();
        pumpFor (window);
        frames += double (curves.repaintTracker.getCompletedPasses() - f0);
        switches += messageSwitches() - s0;
        message += cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - m0;
        prePost += threadCpuSeconds (prePostThread) - p0;
        conflict += threadCpuSeconds (conflictThread) - c0;
        builder += threadCpuSeconds (builderThread) - b0;
        audio += threadCpuSeconds (audioThread) - a0;
        process += cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - w0;
        wall += juce::Time::getMillisecondCounterHiRes() * 0.001 - t0;
    }
    state.counters["message_pct"] = 100.0 * message / wall;
    state.counters["pre_post_pct"] = 100.0 * prePost / wall;
    state.counters["conflict_pct"] = 100.0 * conflict / wall;
    state.counters["builder_pct"] = 100.0 * builder / wall;
    // The goal's figure: the message thread, the curve builder and the analyzers together.
    state.counters["goal_sum_pct"] = 100.0 * (message + builder + prePost + conflict) / wall;
    state.counters["audio_pct"] = 100.0 * audio / wall;
    state.counters["process_pct"] = 100.0 * process / wall;
    // How many frames were painted (one builder pass each), and how often the message thread
    // went to sleep or was put aside (each costs a switch of threads).
    state.counters["frames_per_s"] = frames / wall;
    state.counters["message_switches_per_s"] = switches / wall;
    state.SetLabel (sideChain ? "goal_sum_pct: message + builder + analyzers"
                              : "goal: goal_sum_pct (message + builder + analyzers) <= 6 %");

    editor->setVisible (false);
    pumpFor (0.1);
    editor.reset();
    pumpFor (0.1);
}

void BM_EditorWithSpectraAt60Hz (benchmark::State& state)
{
    editorWithNoise (state, 2, true); // "60 Hz"
}
BENCHMARK (BM_EditorWithSpectraAt60Hz)->Unit (benchmark::kSecond)->Iterations (3);

void BM_EditorNoiseDefaults (benchmark::State& state)
{
    editorWithNoise (state, -1, false);
}
BENCHMARK (BM_EditorNoiseDefaults)->Unit (benchmark::kSecond)->Iterations (3);
} // namespace
