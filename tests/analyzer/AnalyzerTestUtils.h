// Helpers shared by the analyzer tests: test signals and a synchronous driver of a spectrum core.
#pragma once

#include "dsp/analyzer/SpectrumCore.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace analyzertest
{
inline constexpr double kPi = 3.14159265358979323846;

inline std::vector<double> makeSine (double freqHz, double sampleRate, double amplitude,
                                     std::size_t length)
{
    std::vector<double> out (length);
    for (std::size_t n = 0; n < length; ++n)
        out[n] = amplitude * std::sin (2.0 * kPi * freqHz * static_cast<double> (n) / sampleRate);
    return out;
}

/** Pushes the signals (one per input, equal lengths) through the core in FIFO-sized pieces,
    with one spectrum pass after each piece, as the worker would between display frames.
    Every signal is split into two channels whose sum is the signal. */
template <std::size_t InputNum>
void feed (qvdsp::analyzer::SpectrumCore<InputNum>& core,
           const std::array<std::vector<double>, InputNum>& signals, std::size_t pieceMax = 0)
{
    const std::size_t length = signals[0].size();
    std::size_t pos = 0;
    while (pos < length)
    {
        std::size_t piece = static_cast<std::size_t> (core.abstractFifo.getFreeSpace());
        if (pieceMax > 0)
            piece = std::min (piece, pieceMax);
        piece = std::min (piece, length - pos);

        std::array<juce::AudioBuffer<double>, InputNum> buffers;
        std::array<const juce::AudioBuffer<double>*, InputNum> pointers{};
        for (std::size_t i = 0; i < InputNum; ++i)
        {
            buffers[i].setSize (2, static_cast<int> (piece));
            for (std::size_t n = 0; n < piece; ++n)
            {
                const double x = signals[i][pos + n];
                buffers[i].setSample (0, static_cast<int> (n), 0.25 * x);
                buffers[i].setSample (1, static_cast<int> (n), 0.75 * x);
            }
            pointers[i] = &buffers[i];
        }
        core.push (pointers);
        pos += piece;

        const std::lock_guard<std::mutex> guard (core.lock);
        core.runSpectrumPass();
    }
}

/** Index of the output point nearest to freqHz on the logarithmic axis. */
template <std::size_t InputNum>
std::size_t nearestPoint (const qvdsp::analyzer::SpectrumCore<InputNum>& core, double freqHz)
{
    std::size_t best = 0;
    double bestDistance = 1.0e9;
    for (std::size_t j = 0; j < qvdsp::analyzer::kPointNum; ++j)
    {
        const double d = std::abs (std::log2 (core.pointFreqs[j] / freqHz));
        if (d < bestDistance)
        {
            bestDistance = d;
            best = j;
        }
    }
    return best;
}
} // namespace analyzertest
