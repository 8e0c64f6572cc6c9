// One dynamic band with its detector, as the engine runs it at 48 kHz: stereo sub-blocks of 48
// samples, a 12 dB/oct peak band, stereo detection through the band's band pass, with "dyn_hq"
// off (one gain step per block) and on (a 1 ms gain glide, redesigned per sample). The detection
// signal is either below the threshold (the follower rests, the gain stands still) or switches
// between loud and quiet every 8 ms, longer than the 5 ms RMS window (with a window of a whole
// period the level would stand still): the gain moves every block. Counters: ns_per_sample, per
// stereo sample of the main block, refresh, detector and a 96-value block copy included;
// gain_moves, the share of blocks after which the band's gain had changed. Eight such bands in
// series (eightBands) are set beside the benchmarks' floor of eight plain sections.
#include "dsp/RestingDetectors.h"
#include "dsp/band/DynamicBand.h"
#include "dsp/filter/DetectionEnergies.h"

#include "BenchTime.h"
#include "PlainCascade.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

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

/** The CPU time of the calling thread so far, in nanoseconds. */
double threadCpuNs()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return double (now.tv_sec) * 1e9 + double (now.tv_nsec);
}

/** The steady clock, in nanoseconds. */
double wallNs()
{
    return std::chrono::duration<double, std::nano> (
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/** Nanoseconds per stereo sample of the plain cascade of eight sections on the same blocks, best
    of a few timed runs on the given clock. */
double fastestFloorNs (double (*clock)())
{
    PlainCascade plain (8, 2);
    auto block = noiseBlock (0.1, 1);
    double fastest = 1e30;
    for (int run = 0; run < benchtime::repeats (5); ++run)
    {
        const int blocks = benchtime::repeats (20000);
        const double start = clock();
        for (int b = 0; b < blocks; ++b)
        {
            plain.process (block);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
        fastest = std::min (fastest, (clock() - start) / (double (blocks) * kBlock));
    }
    return fastest;
}

/** fastestFloorNs in wall-clock time (kept for the process). */
double floorNsPerSample()
{
    static const double best = fastestFloorNs (wallNs);
    return best;
}

/** fastestFloorNs in the CPU time of the thread, which a busy machine disturbs far less (kept for
    the process). */
double floorCpuNsPerSample()
{
    static const double best = fastestFloorNs (threadCpuNs);
    return best;
}

/** Eight dynamic bands in series on one stereo sub-block, as the engine's stereo group runs them:
    12 dB/oct peaks at 60 Hz ... 12 kHz, +6 dB, threshold -30 dB, each listening to the same
    detection block through its own band pass; with "together", the eight detection filters run
    side by side before the main filters (DynamicBand::processTogether). Counters:
   ns_per_sample, floor_ns (eight plain sections), ratio = bands / floor. */
void eightBands (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const bool hq = state.range (0) != 0;
    const auto signal = static_cast<Signal> (state.range (1));
    constexpr double freqs[] = { 60.0, 150.0, 400.0, 1000.0, 2000.0, 4000.0, 8000.0, 12000.0 };

    std::vector<FilterParams> params (8);
    std::vector<std::unique_ptr<qvdsp::DynamicBand<double>>> bands;
    for (size_t b = 0; b < 8; ++b)
    {
        params[b].gain = 6.0;
        params[b].freq = freqs[b];
        auto band = std::make_unique<qvdsp::DynamicBand<double>> (&params[b]);
        band->prepare ({ kFs, static_cast<juce::uint32> (kBlock), 2 },
                       static_cast<double> (40.0f / 1000.0f));
        band->mainFilter.setOrder (2);
        band->mainFilter.setFreq (freqs[b]);
        band->mainFilter.setQ (1.0);
        band->sideFilter.setFreq (freqs[b]);
        // At their frequencies from the start: no frequency glide from the initial 1 kHz.
        for (auto* f : { &band->mainFilter, &band->sideFilter })
            f->currentFreq = f->targetFreq = freqs[b];
        band->setDynamicOn (true);
        band->setHQ (hq);
        band->setThreshold (-30.0);
        band->setKneeWidthParameter (0.1);
        band->setRatio (4.0);
        band->setAttack (10.0);
        band->setRelease (100.0);
        band->setRmsSeconds (0.005);
        bands.push_back (std::move (band));
    }

    const auto source = noiseBlock (0.1, 1);
    juce::AudioBuffer<double> main;
    main.setSize (2, kBlock);
    const auto loud = noiseBlock (0.3, 2);
    const auto soft = noiseBlock (signal == quiet ? 1e-4 : 0.01, 3);

    const bool together = state.range (2) != 0;
    std::array<qvdsp::DynamicBand<double>*, 8> pointers{};
    for (size_t b = 0; b < 8; ++b)
        pointers[b] = bands[b].get();

    const juce::ScopedNoDenormals noDenormals;
    int blockIndex = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const auto& side = signal == moving && (blockIndex / 8) % 2 == 0 ? loud : soft;
        ++blockIndex;
        main.makeCopyOf (source, true);
        if (together)
        {
            for (size_t b = 0; b < bands.size(); ++b)
            {
                bands[b]->updateForBlock();
                bands[b]->mainFilter.updateForBlock (main);
            }
            qvdsp::DynamicBand<double>::processTogether<false> (pointers.data(), pointers.size(),
                                                                main, side);
        }
        else
        {
            for (auto& band : bands)
            {
                band->updateForBlock();
                band->mainFilter.updateForBlock (main);
                band->process<false> (main, side);
            }
        }
        benchmark::DoNotOptimize (main.getReadPointer (0));
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed (state.iterations() * kBlock);
    const double own = t.count() / (double (state.iterations()) * kBlock);
    state.counters["ns_per_sample"] = own;
    state.counters["floor_ns"] = floorNsPerSample();
    state.counters["ratio"] = own / floorNsPerSample();
}

/** Eight dynamic bands that rest (bypassed, or the effect off), as the engine runs the stereo
    group's resting detectors once per host block of ten sub-blocks: their detection filters side
    by side over the ten sub-blocks (band passes at 60 Hz ... 16 kHz), then their dynamics step
    through them (RestingDetectors), "dyn_hq" on. This is what such bands cost while their
    detectors keep running, with nothing around them. Counters: ns_per_sample (per stereo
    sample), floor_ns, ratio = bands / floor, and cpu_ratio, the same in the thread's CPU time. */
void restingBands (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr int pieces = 10;
    constexpr double freqs[] = { 60.0, 150.0, 400.0, 1000.0, 2500.0, 5000.0, 10000.0, 16000.0 };
    std::vector<FilterParams> params (8);
    std::vector<std::unique_ptr<qvdsp::DynamicBand<double>>> bands;
    std::array<qvdsp::DynamicBand<double>*, 8> pointers{};
    for (size_t b = 0; b < 8; ++b)
    {
        params[b].gain = 3.0;
        auto band = std::make_unique<qvdsp::DynamicBand<double>> (&params[b]);
        band->prepare ({ kFs, static_cast<juce::uint32> (kBlock), 2 },
                       static_cast<double> (40.0f / 1000.0f));
        band->mainFilter.setOrder (2);
        band->mainFilter.setFreq (freqs[b]);
        band->sideFilter.setFreq (freqs[b]);
        for (auto* f : { &band->mainFilter, &band->sideFilter })
            f->currentFreq = f->targetFreq = freqs[b];
        band->setDynamicOn (true);
        band->setHQ (true);
        band->setThreshold (-30.0);
        band->setRatio (4.0);
        band->setAttack (5.0);
        band->setRelease (50.0);
        band->setRmsSeconds (0.02);
        pointers[b] = band.get();
        bands.push_back (std::move (band));
    }

    // Sixteen host blocks of noise whose level jumps every 8 sub-blocks, then again.
    constexpr int hostBlocks = 16;
    juce::AudioBuffer<double> signal (2, hostBlocks * pieces * kBlock);
    juce::Random random (4);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            signal.setSample (ch, i,
                              (random.nextDouble() * 2.0 - 1.0)
                                  * ((i / (8 * kBlock)) % 2 == 0 ? 0.5 : 0.005));

    std::array<const double*, pieces> lefts{}, rights{};
    std::array<qvdsp::filter::DetectionEnergies::Section, 8> sections{};
    std::vector<double> energies (size_t (pieces) * 8);
    juce::AudioBuffer<double> first;
    const juce::ScopedNoDenormals noDenormals;
    int h = 0;
    const double cpuStart = threadCpuNs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const int offset = (h++ % hostBlocks) * pieces * kBlock;
        for (int j = 0; j < pieces; ++j)
        {
            lefts[size_t (j)] = signal.getReadPointer (0, offset + j * kBlock);
            rights[size_t (j)] = signal.getReadPointer (1, offset + j * kBlock);
        }
        double* firstChannels[]{ const_cast<double*> (lefts[0]), const_cast<double*> (rights[0]) };
        first.setDataToReferTo (firstChannels, 2, kBlock);
        for (size_t b = 0; b < 8; ++b)
        {
            auto& band = *pointers[b];
            band.updateForBlock();
            band.mainFilter.updateForBlock (first);
            band.beginDetectOnly (first);
            sections[b] = qvdsp::filter::StereoSection::of (band.sideFilter.sections[0]);
        }
        qvdsp::filter::DetectionEnergies::measurePieces (sections.data(), 8, lefts.data(),
                                                         rights.data(), pieces, kBlock,
                                                         double (kBlock), energies.data());
        for (size_t b = 0; b < 8; ++b)
            sections[b].storeStatesIn (pointers[b]->sideFilter.sections[0]);
        qvdsp::RestingDetectors<double>::run (pointers.data(), 8, lefts.data(), rights.data(),
                                              pieces, kBlock, energies.data());
        benchmark::DoNotOptimize (pointers[0]->followerOut);
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
    const double cpu = threadCpuNs() - cpuStart;
    const double samples = double (state.iterations()) * pieces * kBlock;
    state.SetItemsProcessed (int64_t (samples));
    const double own = t.count() / samples;
    state.counters["ns_per_sample"] = own;
    state.counters["floor_ns"] = floorNsPerSample();
    state.counters["ratio"] = own / floorNsPerSample();
    state.counters["cpu_ratio"] = cpu / samples / floorCpuNsPerSample();
}
} // namespace

BENCHMARK (restingBands)->MinTime (benchtime::minTime (0.3));

BENCHMARK (eightBands)
    ->ArgNames ({ "hq", "moving", "together" })
    ->ArgsProduct ({ { 0, 1 }, { quiet, moving }, { 0, 1 } })
    ->MinTime (benchtime::minTime (0.3));

BENCHMARK (dynamicBand)
    ->ArgNames ({ "hq", "moving" })
    ->ArgsProduct ({ { 0, 1 }, { quiet, moving } })
    ->MinTime (benchtime::minTime (0.3));
