// One analysis pass of the spectrum and conflict analyzers at each transform size, with the share
// of one core that passes at a 60 Hz display rate would take.
#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"

#include "BenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace
{
constexpr double kDisplayRate = 60.0;

// Base order 12 at 48, 96, 192 and 384 kHz gives transforms of 4096 ... 32768 points; base
// orders 11 and 13 at 48 kHz give 2048 and 8192.
struct Setting
{
    std::int64_t baseOrder;
    std::int64_t sampleRate;
};

void applySettings (benchmark::internal::Benchmark* b)
{
    for (const auto& s : { Setting{ 11, 48000 }, Setting{ 12, 48000 }, Setting{ 13, 48000 },
                           Setting{ 12, 96000 }, Setting{ 12, 192000 }, Setting{ 12, 384000 } })
        b->Args ({ s.baseOrder, s.sampleRate });
    b->ArgNames ({ "base", "rate" });
}

/** Stereo noise of one display frame, pushed before every pass as the audio thread would. */
juce::AudioBuffer<double> makeFrame (int sampleRate)
{
    juce::AudioBuffer<double> frame (2, static_cast<int> (std::ceil (sampleRate / kDisplayRate)));
    juce::Random random (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < frame.getNumSamples(); ++n)
            frame.setSample (ch, n, random.nextDouble() - 0.5);
    return frame;
}

/** The share of one core, in percent, that one pass per 60 Hz display frame takes. */
void reportLoad (benchmark::State& state, std::chrono::steady_clock::duration elapsed,
                 std::size_t fftSize)
{
    const double secondsPerPass =
        std::chrono::duration<double> (elapsed).count()
        / static_cast<double> (std::max<benchmark::IterationCount> (1, state.iterations()));
    state.counters["core_pct_at_60Hz"] = secondsPerPass * kDisplayRate * 100.0;
    state.counters["fft_size"] = static_cast<double> (fftSize);
}

void BM_PrePostPass (benchmark::State& state)
{
    qvdsp::analyzer::PrePostFFTAnalyzer<double> analyzer (
        static_cast<std::size_t> (state.range (0)));
    const auto rate = static_cast<int> (state.range (1));
    analyzer.prepare (rate);
    analyzer.setInputOn (2, true); // all three spectra
    analyzer.core.setDecayRate (0, 0.95f);
    analyzer.isONCopy = true;
    const auto frame = makeFrame (rate);
    juce::ScopedNoDenormals noDenormals;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        analyzer.push (frame, frame, frame);
        const std::lock_guard<std::mutex> guard (analyzer.core.lock);
        analyzer.core.runSpectrumPass();
        for (std::size_t i = 0; i < 3; ++i)
            analyzer.core.consumeOutput (i);
    }
    benchmark::DoNotOptimize (analyzer.core.consumerDBs);
    reportLoad (state, std::chrono::steady_clock::now() - start, analyzer.core.fftSize.load());
}

void BM_ConflictPass (benchmark::State& state)
{
    qvdsp::analyzer::ConflictAnalyzer<double> analyzer (static_cast<std::size_t> (state.range (0)));
    const auto rate = static_cast<int> (state.range (1));
    analyzer.prepare (rate);
    analyzer.isONCopy = true;
    const auto frame = makeFrame (rate);
    juce::ScopedNoDenormals noDenormals;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        analyzer.push (frame, frame);
        analyzer.runOnePass();
    }
    benchmark::DoNotOptimize (analyzer.conflictLevels);
    reportLoad (state, std::chrono::steady_clock::now() - start, analyzer.core.fftSize.load());
}
} // namespace

BENCHMARK (BM_PrePostPass)
    ->Apply (applySettings)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
BENCHMARK (BM_ConflictPass)
    ->Apply (applySettings)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
