// The benchmarks' floor: a textbook cascade of normalised transposed-direct-form-II biquads, run
// channel by channel, sample by sample, on as many channels as it keeps state for.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <vector>

struct PlainCascade
{
    struct Biquad
    {
        double b0, b1, b2, a1, a2;
    };
    std::vector<Biquad> sections;
    int channels;
    // Section k's state of channel c at k * channels + c.
    std::vector<double> s1, s2;

    PlainCascade (size_t numSections, int numChannels)
        : channels (std::max (numChannels, 1))
        , s1 (numSections * size_t (channels), 0.0)
        , s2 (numSections * size_t (channels), 0.0)
    {
        for (size_t k = 0; k < numSections; ++k)
            sections.push_back ({ 0.2, 0.1, 0.05, -1.2 + 0.01 * double (k), 0.5 });
    }

    /** Filters the block's first channels, as many as the cascade was made for; further
        channels stay as they are. */
    void process (juce::AudioBuffer<double>& block) noexcept
    {
        const int used = std::min (channels, block.getNumChannels());
        const auto stride = size_t (channels);
        for (int ch = 0; ch < used; ++ch)
        {
            double* x = block.getWritePointer (ch);
            const auto c = size_t (ch);
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                double v = x[i];
                for (size_t k = 0; k < sections.size(); ++k)
                {
                    const auto& q = sections[k];
                    double& z1 = s1[k * stride + c];
                    double& z2 = s2[k * stride + c];
                    const double y = q.b0 * v + z1;
                    z1 = q.b1 * v - q.a1 * y + z2;
                    z2 = q.b2 * v - q.a2 * y;
                    v = y;
                }
                x[i] = v;
            }
        }
    }
};
