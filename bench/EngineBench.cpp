// The whole engine as a host drives it: PluginProcessor::processBlock in double precision at
// 48 kHz, stereo with a stereo side chain, 512-sample host blocks, eight peak bands at 12 dB/oct
// (static; dynamic; dynamic with "dyn_hq"; dynamic with the side chain on; the dynamic "dyn_hq"
// bands with "effect_on" off; one static band alone), and a new instance as its constructor leaves
// it (the "Default" preset: every band switched off), beside the floor of a plain cascade of eight
// biquads on the two main channels of the same blocks. The signal is noise whose level jumps every
// 8 ms, so that dynamic bands move all the time. The static bands with "effect_on" off show what
// the engine costs around bands that do not run, and every band switched inactive what it costs
// around no band at all. Each case runs with the editor closed and open
// (editor: 1, the analyzers listening). Counters: ns_per_sample (per stereo sample), floor_ns,
// ratio = engine / floor; the single band also gives section_ratio = engine / (floor / 8), its cost
// beside the floor's one section. These are wall-clock times; cpu_ratio (and cpu_section_ratio)
// compare the CPU time of the processing thread alone with the floor's, which a busy machine
// disturbs far less (the thread's time while it waits for a core is not counted).
//
// The processor makes its folders under $XDG_CONFIG_HOME: run the benchmark with a scratch home,
// for example tests/support/fresh-home.sh build/release/bench/ostrivo_bench.
#include "processor/PluginProcessor.h"

#include "BenchTime.h"
#include "PlainCascade.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
constexpr double kEngineFs = 48000.0;
constexpr int kEngineBlock = 512;
constexpr int kBlocks = 94; // about a second of signal, then it repeats

/** Four channels (main and side chain) of noise whose level jumps between loud and quiet. */
const juce::AudioBuffer<double>& signal()
{
    static const juce::AudioBuffer<double> s = []
    {
        juce::AudioBuffer<double> b (4, kEngineBlock * kBlocks);
        juce::Random random (1);
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (
                    ch, i, (random.nextDouble() * 2.0 - 1.0) * ((i / 384) % 2 == 0 ? 0.5 : 0.005));
        return b;
    }();
    return s;
}

/** Copies host block b of the signal into the block the host hands over. */
void fillBlock (juce::AudioBuffer<double>& block, int b)
{
    for (int ch = 0; ch < 4; ++ch)
        block.copyFrom (ch, 0, signal(), ch, (b % kBlocks) * kEngineBlock, kEngineBlock);
}

/** The CPU time of the calling thread so far, in nanoseconds. */
double engineThreadCpuNs()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return double (now.tv_sec) * 1e9 + double (now.tv_nsec);
}

struct FloorTimes
{
    double wallNs, cpuNs; // per stereo sample
};

/** The floor per stereo sample, best of a few timed runs (kept for the process). */
const FloorTimes& floorTimes()
{
    static const FloorTimes best = []
    {
        PlainCascade plain (8, 2);
        juce::AudioBuffer<double> block (4, kEngineBlock);
        FloorTimes fastest{ 1e30, 1e30 };
        for (int run = 0; run < benchtime::repeats (5); ++run)
        {
            const int blocks = benchtime::repeats (4000);
            const double cpuStart = engineThreadCpuNs();
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocks; ++b)
            {
                fillBlock (block, b);
                plain.process (block);
                benchmark::DoNotOptimize (block.getReadPointer (0));
            }
            const std::chrono::duration<double, std::nano> t =
                std::chrono::steady_clock::now() - start;
            const double samples = double (blocks) * kEngineBlock;
            fastest.wallNs = std::min (fastest.wallNs, t.count() / samples);
            fastest.cpuNs = std::min (fastest.cpuNs, (engineThreadCpuNs() - cpuStart) / samples);
        }
        return fastest;
    }();
    return best;
}

/** Nanoseconds per stereo sample of the floor (wall clock). */
double engineFloorNsPerSample()
{
    return floorTimes().wallNs;
}

void floorCascade (benchmark::State& state)
{
    PlainCascade plain (8, 2);
    juce::AudioBuffer<double> block (4, kEngineBlock);
    int b = 0;
    for (auto _ : state)
    {
        fillBlock (block, b++);
        plain.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * kEngineBlock);
}

enum EngineMode
{
    staticBands,
    dynamicBands,
    dynamicHQ,
    sideChain,       // dynamic with "dyn_hq", detectors listening to the side chain
    effectOff,       // dynamic with "dyn_hq" and "effect_on" off: the audio only delayed
    newInstance,     // the "Default" preset as a new instance loads it
    oneStatic,       // band 1 alone, static (the other bands switched inactive)
    effectOffStatic, // the eight static bands with "effect_on" off: no band has dynamics to move
    noBand           // every band switched inactive: the engine around the bands alone
};

void set (PluginProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void engine (benchmark::State& state)
{
    if (std::getenv ("XDG_CONFIG_HOME") == nullptr)
    {
        state.SkipWithError (
            "set XDG_CONFIG_HOME to a scratch folder (tests/support/fresh-home.sh)");
        return;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto mode = static_cast<EngineMode> (state.range (0));
    const bool editorOpen = state.range (1) != 0;

    PluginProcessor processor;
    const float freqs[]{ 60.0f, 150.0f, 400.0f, 1000.0f, 2500.0f, 5000.0f, 10000.0f, 16000.0f };
    for (size_t b = 0; b < qvp::kBandNum && mode != newInstance; ++b)
    {
        auto band = [&] (const char* stem, float value)
        { set (processor, qvp::appendSuffix (stem, b), value); };
        band ("bypass", 0.0f);
        band ("f_type", float (qvp::peak));
        band ("slope", 0.0f); // 12 dB/oct
        band ("freq", freqs[b]);
        band ("gain", 3.0f);
        band ("Q", 1.0f);
        band ("side_freq", freqs[b]);
        band ("dynamic_on",
              mode == staticBands || mode == oneStatic || mode == effectOffStatic ? 0.0f : 1.0f);
        band ("threshold", -30.0f);
        band ("attack", 5.0f);
        band ("release", 50.0f);
        if ((mode == oneStatic && b > 0) || mode == noBand)
        {
            auto* active = processor.parametersNA.getParameter (qvp::appendSuffix ("active", b));
            active->setValueNotifyingHost (0.0f);
        }
    }
    if (mode != newInstance)
    {
        const bool hq = mode == dynamicHQ || mode == sideChain || mode == effectOff;
        set (processor, "dyn_hq", hq ? 1.0f : 0.0f);
        set (processor, "side_chain", mode == sideChain ? 1.0f : 0.0f);
        set (processor, "effect_on", mode == effectOff || mode == effectOffStatic ? 0.0f : 1.0f);
    }
    // The editor's main panel says so while it is open; the analyzers' own switches are on.
    processor.controller.setEditorShown (editorOpen);

    processor.prepareToPlay (kEngineFs, kEngineBlock);
    juce::AudioBuffer<double> block (4, kEngineBlock);
    juce::MidiBuffer midi;
    // Warm up: ramps to their targets, detectors filled.
    for (int b = 0; b < benchtime::settlingBlocks (kBlocks); ++b)
    {
        fillBlock (block, b);
        processor.processBlock (block, midi);
    }

    int b = 0;
    const double cpuStart = engineThreadCpuNs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        fillBlock (block, b++);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
    const double cpu = engineThreadCpuNs() - cpuStart;
    processor.releaseResources();

    const double own = t.count() / (double (state.iterations()) * kEngineBlock);
    const double floor = engineFloorNsPerSample();
    state.SetItemsProcessed (state.iterations() * kEngineBlock);
    state.counters["ns_per_sample"] = own;
    state.counters["floor_ns"] = floor;
    state.counters["ratio"] = own / floor;
    const double ownCpu = cpu / (double (state.iterations()) * kEngineBlock);
    state.counters["cpu_ratio"] = ownCpu / floorTimes().cpuNs;
    if (mode == oneStatic)
    {
        state.counters["section_ratio"] = own / (floor / 8.0);
        state.counters["cpu_section_ratio"] = ownCpu / (floorTimes().cpuNs / 8.0);
    }
}
} // namespace

BENCHMARK (floorCascade)->MinTime (benchtime::minTime (0.2));
BENCHMARK (engine)
    ->ArgNames ({ "mode", "editor" })
    ->ArgsProduct ({ { staticBands, dynamicBands, dynamicHQ, sideChain, effectOff, newInstance,
                       oneStatic, effectOffStatic, noBand },
                     { 0, 1 } })
    ->MinTime (benchtime::minTime (0.5));
