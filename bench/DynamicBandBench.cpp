// One dynamic band with its detector, as the engine runs it at 48 kHz: stereo sub-blocks of 48
// samples, a 12 dB/oct peak band, stereo detection through the band's band pass, with "dyn_hq"
// off (one gain step per block) and on (a 1 ms gain glide, redesigned per sample). The detection
// signal is either below the threshold (the follower rests, the gain stands still) or switches
// between loud and quiet every 8 ms, longer than the 5 ms RMS window (with a window of a whole
// period the level would stand still): the gain moves every block. Counters: ns_per_sample, per
// stereo sample of the main block, refresh, detector and a 96-value block copy included;
// gain_moves, the share of blocks after which the band's gain had changed.
#include "dsp/band/DynamicBand.h"

#include "BenchTime.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

namespace
{
constexpr int kBlock = 48;
constexpr double kFs = 48000.0;

enum Signal
{
    quiet,
    moving
};

juce::AudioBuffer<double> noiseBlock (double amplitude, int seed)
{
    juce::AudioBuffer<double> block;
    block.setSize (2, kBlock);
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            block.setSample (ch, i, (random.nextDouble() * 2.0 - 1.0) * amplitude);
    return block;
}

void dynamicBand (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce; // the automatic-time handlers' updaters
    const bool hq = state.range (0) != 0;
    const auto signal = static_cast<Signal> (state.range (1));

    FilterParams params;
    params.gain = 3.0;
    qvdsp::DynamicBand<double> band (&params);
    band.prepare ({ kFs, static_cast<juce::uint32> (kBlock), 2 },
                  static_cast<double> (40.0f / 1000.0f));
    band.mainFilter.setOrder (2);
    band.mainFilter.setFreq (1000.0);
    band.mainFilter.setQ (1.0);
    band.sideFilter.setFreq (1000.0);
    band.setDynamicOn (true);
    band.setHQ (hq);
    band.setThreshold (-30.0);
    band.setKneeWidthParameter (0.1);
    band.setRatio (4.0);
    band.setAttack (10.0);
    band.setRelease (100.0);
    band.setRmsSeconds (0.005);

    const auto source = noiseBlock (0.1, 1);
    juce::AudioBuffer<double> main;
    main.setSize (2, kBlock);
    const auto loud = noiseBlock (0.3, 2);
    const auto soft = noiseBlock (signal == quiet ? 1e-4 : 0.01, 3);

    const juce::ScopedNoDenormals noDenormals; // as the processor runs its blocks
    int blockIndex = 0;
    long gainMoves = 0;
    double lastGain = band.mainFilter.currentGain;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const auto& side = signal == moving && (blockIndex / 8) % 2 == 0 ? loud : soft;
        ++blockIndex;
        main.makeCopyOf (source, true); // fresh audio: filtering in place would drift away
        band.updateForBlock();
        band.mainFilter.updateForBlock (main);
        band.process<false> (main, side);
        benchmark::DoNotOptimize (main.getReadPointer (0));
        gainMoves += band.mainFilter.currentGain != lastGain ? 1 : 0;
        lastGain = band.mainFilter.currentGain;
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed (state.iterations() * kBlock);
    state.counters["ns_per_sample"] = t.count() / (double (state.iterations()) * kBlock);
    state.counters["gain_moves"] = double (gainMoves) / double (state.iterations());
}
} // namespace

BENCHMARK (dynamicBand)
    ->ArgNames ({ "hq", "moving" })
    ->ArgsProduct ({ { 0, 1 }, { quiet, moving } })
    ->MinTime (benchtime::minTime (0.3));
