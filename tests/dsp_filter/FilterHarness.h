// Helpers that set up an IIRFilter for a test and measure what it does to a signal.
#pragma once

#include "AnalogReference.h"
#include "dsp/filter/IIRFilter.h"

#include <vector>

namespace filtertest
{
using Filter = qvdsp::filter::IIRFilter<double>;

struct Settings
{
    int type = qvdsp::filter::peak;
    size_t order = 2;
    double freqHz = 1000.0;
    double gainDB = 0.0;
    double q = 0.7071067811865476;
    int structure = qvdsp::filter::serialMode;
};

/** Prepares the filter and lets it take the settings at once (no ramps), as a filter that has
    held these settings for a while. */
inline void setUp (Filter& f, double fs, const Settings& s, int blockSize = 512, int channels = 2)
{
    f.prepare ({ fs, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (channels) });
    f.setOrder (s.order);
    f.setFilterType (s.type);
    f.setStructure (s.structure);
    f.setFreq (s.freqHz);
    f.setGain (s.gainDB);
    f.setQ (s.q);
    f.currentFreq = f.targetFreq = s.freqHz;
    f.currentGain = f.targetGain = s.gainDB;
    f.currentQ = f.targetQ = s.q;
    juce::AudioBuffer<double> empty (channels, 0);
    f.updateForBlock (empty);
}

/** Runs x through the filter in blocks (updateForBlock, then process) on every channel; returns
    channel 0. In the parallel form the result is x plus the filter's contribution. */
inline std::vector<double> run (Filter& f, const std::vector<double>& x, int blockSize = 512,
                                int channels = 2)
{
    std::vector<double> y (x.size());
    juce::AudioBuffer<double> block (channels, blockSize);
    for (size_t start = 0; start < x.size(); start += static_cast<size_t> (blockSize))
    {
        const int n =
            static_cast<int> (std::min (x.size() - start, static_cast<size_t> (blockSize)));
        block.setSize (channels, n, false, false, true);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, x[start + static_cast<size_t> (i)]);
        f.updateForBlock (block);
        if (f.isParallelForm)
        {
            f.process<false> (f.getOwnBuffer());
            block.addFrom (0, 0, f.getOwnBuffer(), 0, 0, n);
        }
        else
            f.process<false> (block);
        for (int i = 0; i < n; ++i)
            y[start + static_cast<size_t> (i)] = block.getSample (0, i);
    }
    return y;
}

inline std::vector<double> impulse (size_t length)
{
    std::vector<double> x (length, 0.0);
    x[0] = 1.0;
    return x;
}

/** The transform of h at w (radians per sample). */
inline Complex dtft (const std::vector<double>& h, double w)
{
    Complex sum (0.0, 0.0);
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::exp (Complex (0.0, -w * double (n)));
    return sum;
}
} // namespace filtertest
