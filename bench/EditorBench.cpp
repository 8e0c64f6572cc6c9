// Opening the editor: constructing it on a processor and laying it out at its stored size (the
// window itself is the host's; the part measured is the plug-in's own work).
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchTime.h"

#include <benchmark/benchmark.h>

namespace
{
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
} // namespace
