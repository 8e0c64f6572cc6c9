// The host state and the settings files under input from outside: a host save and a host restore
// of the plug-in's own state beside the same state carrying 50,000 attributes that the product does
// not know (on the automatable tree's element), a restore whose "Preset" is a long path of "./"
// steps, and a new instance beside one that finds 31,768 keys in "ui.xml" or in its settings file.
// Counters: restore_ms (the restore before a save is timed), saved_kB (what the save writes).
//
// The processor makes its folders under $XDG_CONFIG_HOME: run the benchmark with a scratch home,
// for example tests/support/fresh-home.sh build/release/bench/ostrivo_bench
// --benchmark_filter=State.
#include "processor/PluginProcessor.h"

#include "BenchTime.h"
#include "support/StateChunks.h"

#include <benchmark/benchmark.h>

namespace
{
using testsupport::chunkOf;
using testsupport::textOfChunk;

/** The plug-in's own state with n attributes that no tree has on the automatable tree's element. */
juce::MemoryBlock stateWithForeignAttributes (PluginProcessor& processor, int n)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    juce::String extra;
    extra.preallocateBytes (size_t (n) * 12);
    for (int i = 0; i < n; ++i)
        extra << " x" << i << "=\"0\"";
    return chunkOf (
        textOfChunk (chunk).replace ("<OstrivoParameters>", "<OstrivoParameters" + extra + ">"));
}

double millisecondsSince (double start)
{
    return juce::Time::getMillisecondCounterHiRes() - start;
}

/** Host saves: arg 0 after the plug-in's own state was restored, else after that state with this
    many foreign attributes. */
void BM_StateSave (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    const int attributes = benchtime::isSmokeRun() ? 200 : int (state.range (0));
    const auto restored = stateWithForeignAttributes (processor, attributes);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor.setStateInformation (restored.getData(), int (restored.getSize()));
    state.counters["restore_ms"] = millisecondsSince (start);

    juce::MemoryBlock saved;
    for (auto _ : state)
    {
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }
    state.counters["saved_kB"] = double (saved.getSize()) / 1024.0;
}
BENCHMARK (BM_StateSave)
    ->Arg (0)
    ->Arg (50000)
    ->Unit (benchmark::kMillisecond)
    ->MinTime (benchtime::minTime (0.3));

/** Host restores of the plug-in's own state whose "Preset" is an absolute path with this many
    bytes of "./" steps before "x.preset" (arg 0: "/x.preset"). */
void BM_StateRestoreLongPreset (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    const int bytes = benchtime::isSmokeRun() ? 256 : int (state.range (0));
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const auto text = textOfChunk (chunk).replace (
        "<OstrivoParametersNA Preset=\"", "<OstrivoParametersNA Preset=\"/"
                                              + juce::String::repeatedString ("./", bytes / 2)
                                              + "x.preset");
    const auto restored = chunkOf (text);
    for (auto _ : state)
        processor.setStateInformation (restored.getData(), int (restored.getSize()));
}
BENCHMARK (BM_StateRestoreLongPreset)
    ->Arg (0)
    ->Arg (64 << 10)
    ->Arg (256 << 10)
    ->Unit (benchmark::kMillisecond)
    ->MinTime (benchtime::minTime (0.3));

/** New instances: arg 0 without settings files, 1 with 31,768 keys in "ui.xml", 2 with as many in
    the settings file. */
void BM_NewInstanceWithManySettingsKeys (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const int keys = benchtime::isSmokeRun() ? 100 : 31768;
    const auto uiFile = kUIFile;
    const auto settingsFile = ApplicationSettings::settingsFileOptions().getDefaultFile();
    uiFile.deleteFile();
    settingsFile.deleteFile();
    if (state.range (0) > 0)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");
        for (int i = 0; i < keys; ++i)
            text << "<VALUE name=\"k" << i << "\" val=\"1\"/>\n";
        text << "</PROPERTIES>\n";
        const auto& file = state.range (0) == 1 ? uiFile : settingsFile;
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }
    for (auto _ : state)
    {
        auto processor = std::make_unique<PluginProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
    uiFile.deleteFile();
    settingsFile.deleteFile();
}
BENCHMARK (BM_NewInstanceWithManySettingsKeys)
    ->Arg (0)
    ->Arg (1)
    ->Arg (2)
    ->Unit (benchmark::kMillisecond)
    ->MinTime (benchtime::minTime (0.3));
} // namespace
