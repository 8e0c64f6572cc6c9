// An open editor left alone: the message thread's processor time per second of wall time while
// the editor shows on a display at a 60 Hz refresh rate (needs an X display, e.g. xvfb-run). The
// curve builder's own thread is reported apart, as the whole process's time.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchDisplay.h"
#include "BenchTime.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace benchdisplay;

void BM_EditorIdleAt60Hz (benchmark::State& state)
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
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);
    pumpFor (benchtime::isSmokeRun() ? 0.05 : 1.0); // first paints and the builder's first passes

    const double window = benchtime::isSmokeRun() ? 0.05 : 2.0;
    double messageCpu = 0.0, processCpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const double t0 = juce::Time::getMillisecondCounterHiRes() * 0.001;
        const double m0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const double p0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        pumpFor (window);
        messageCpu += cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - m0;
        processCpu += cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - p0;
        wall += juce::Time::getMillisecondCounterHiRes() * 0.001 - t0;
    }
    state.counters["message_thread_pct"] = 100.0 * messageCpu / wall;
    state.counters["process_pct"] = 100.0 * processCpu / wall;
    state.SetLabel ("target: message thread under 2 % of one core");

    editor->setVisible (false);
    pumpFor (0.1);
    editor.reset();
    pumpFor (0.1);
}
BENCHMARK (BM_EditorIdleAt60Hz)->Unit (benchmark::kSecond)->Iterations (3);
} // namespace
