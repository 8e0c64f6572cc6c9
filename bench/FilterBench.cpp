// One band filter per sample, static and with a ramp kept running, beside a plain transposed
// direct form II biquad cascade of the same number of sections. Blocks of 48 samples in two
// channels, as the engine runs them at 48 kHz. Counters: ns_per_sample of the band, plain_ns of
// the plain cascade, ratio = band / plain.
#include "dsp/filter/IIRFilter.h"
#include "dsp/filter/PeakGlide.h"

#include "BenchTime.h"
#include "PlainCascade.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <vector>

namespace
{
namespace qf = qvdsp::filter;

constexpr int kFilterBlock = 48;
constexpr int kChannels = 2;
constexpr double kFilterFs = 48000.0;

juce::AudioBuffer<double> makeBlock()
{
    juce::AudioBuffer<double> block (kChannels, kFilterBlock);
    juce::Random random (1);
    for (int ch = 0; ch < kChannels; ++ch)
        for (int i = 0; i < kFilterBlock; ++i)
            block.setSample (ch, i, (random.nextDouble() * 2.0 - 1.0) * 1e-3);
    return block;
}

/** Nanoseconds per sample (both channels) of the plain cascade, best of a few timed runs. */
double plainNsPerSample (size_t sections)
{
    static std::map<size_t, double> cache;
    if (auto it = cache.find (sections); it != cache.end())
        return it->second;
    PlainCascade plain (sections, kChannels);
    auto block = makeBlock();
    double best = 1e30;
    for (int run = 0; run < benchtime::repeats (5); ++run)
    {
        const int blocks = benchtime::repeats (20000);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b)
        {
            plain.process (block);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
        const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
        best = std::min (best, t.count() / (double (blocks) * kFilterBlock));
    }
    cache[sections] = best;
    return best;
}

void plainCascade (benchmark::State& state)
{
    PlainCascade plain (static_cast<size_t> (state.range (0)), kChannels);
    auto block = makeBlock();
    for (auto _ : state)
    {
        plain.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * kFilterBlock);
}

enum FilterMode
{
    staticBand,
    gainRamp, // a gain ramp restarted every block, as the dynamic band does in its HQ mode
    freqRamp  // a frequency glide that never arrives
};

void band (benchmark::State& state)
{
    const int type = static_cast<int> (state.range (0));
    const auto order = static_cast<size_t> (state.range (1));
    const auto mode = static_cast<FilterMode> (state.range (2));

    qf::IIRFilter<double> f;
    f.prepare ({ kFilterFs, static_cast<juce::uint32> (kFilterBlock),
                 static_cast<juce::uint32> (kChannels) });
    f.setOrder (order);
    f.setFilterType (type);
    f.setGain (6.0);
    f.setQ (1.0);
    f.currentGain = f.targetGain = 6.0;
    f.currentQ = f.targetQ = 1.0;
    auto block = makeBlock();
    f.updateForBlock (block);

    int blockIndex = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (mode == gainRamp)
            f.rampGainTo ((blockIndex & 1) != 0 ? 6.0 : 5.0);
        else if (mode == freqRamp)
            f.setFreq ((blockIndex & 1) != 0 ? 1000.0 : 1100.0);
        ++blockIndex;
        f.updateForBlock (block);
        f.process<false> (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed (state.iterations() * kFilterBlock);

    const double own = t.count() / (double (state.iterations()) * kFilterBlock);
    const double plain = plainNsPerSample (f.numSections);
    state.counters["sections"] = double (f.numSections);
    state.counters["ns_per_sample"] = own;
    state.counters["plain_ns"] = plain;
    state.counters["ratio"] = own / plain;
}

/** One redesign as the ramp runs it: from scratch, and with the kept stages. */
void redesign (benchmark::State& state)
{
    const int type = static_cast<int> (state.range (0));
    const auto order = static_cast<size_t> (state.range (1));
    const bool kept = state.range (2) != 0;
    qf::SectionDesigner<double> designer;
    qf::SectionArray<double> s{};
    const double w0 = 2.0 * 3.141592653589793 * 1000.0 / kFilterFs;
    double gainDB = 5.0;
    for (auto _ : state)
    {
        gainDB = gainDB > 6.0 ? 5.0 : gainDB + 0.02;
        const double G = std::pow (10.0, gainDB / 20.0);
        bool changed = false;
        if (kept)
            benchmark::DoNotOptimize (
                designer.compute (type, order, w0, G, 1.0, false, s, changed));
        else
            benchmark::DoNotOptimize (qf::designSections (type, order, w0, G, 1.0, false, s));
        benchmark::ClobberMemory();
    }
}
/** The peak's gain glide kernel alone over stereo blocks of 48 samples, each a glide of its own
    between +-12 dB (SSE2, or what the processor runs), at 1 kHz with Q 1 (damping below 1), or at
    5 kHz with Q 0.3 (the damping crosses 1 along the glide). Counter: ns_per_sample. */
void peakGlide (benchmark::State& state)
{
    const bool baseline = state.range (0) != 0;
    const bool lowQ = state.range (1) != 0;
    const double w0 = 2.0 * 3.141592653589793 * (lowQ ? 5000.0 : 1000.0) / kFilterFs;
    const auto ph = qf::design::phiAt (w0);
    const double q = lowQ ? 0.3 : 1.0;
    const qf::PeakGlide::Fixed fixed{ w0, 1.0 / (2.0 * q), ph.p0, ph.p1, ph.p2 };
    auto block = makeBlock();
    double states[4] = {};
    double from = -12.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const double to = -from;
        const double step = (to - from) / kFilterBlock;
        if (baseline)
            qf::PeakGlide::runBaseline (fixed, from, step, kFilterBlock, block.getWritePointer (0),
                                        block.getWritePointer (1), states, true);
        else
            qf::PeakGlide::run (fixed, from, step, kFilterBlock, block.getWritePointer (0),
                                block.getWritePointer (1), states, true);
        from = to;
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    const std::chrono::duration<double, std::nano> t = std::chrono::steady_clock::now() - start;
    state.counters["ns_per_sample"] = t.count() / (double (state.iterations()) * kFilterBlock);
}
} // namespace

BENCHMARK (peakGlide)
    ->ArgNames ({ "sse2", "lowQ" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1 } })
    ->MinTime (benchtime::minTime (0.2));

BENCHMARK (plainCascade)->DenseRange (1, 16, 1)->MinTime (benchtime::minTime (0.1));

BENCHMARK (band)
    ->ArgNames ({ "type", "order", "mode" })
    ->ArgsProduct ({ { qf::peak, qf::lowShelf, qf::lowPass },
                     { 2, 4, 6, 8, 12, 16 },
                     { staticBand, gainRamp, freqRamp } })
    ->MinTime (benchtime::minTime (0.2));

BENCHMARK (redesign)
    ->ArgNames ({ "type", "order", "kept" })
    ->ArgsProduct ({ { qf::peak, qf::lowShelf }, { 2, 8, 16 }, { 0, 1 } })
    ->MinTime (benchtime::minTime (0.1));
