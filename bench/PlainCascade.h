// The benchmarks' floor: a textbook cascade of normalised transposed-direct-form-II biquads, run
// channel by channel, sample by sample.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

struct PlainCascade
{
    struct Biquad
    {
        double b0, b1, b2, a1, a2;
    };
    std::vector<Biquad> sections;
    std::vector<std::array<double, 2>> s1, s2;

    explicit PlainCascade (size_t n)
        : s1 (n, { 0.0, 0.0 })
        , s2 (n, { 0.0, 0.0 })
    {
        for (size_t k = 0; k < n; ++k)
            sections.push_back ({ 0.2, 0.1, 0.05, -1.2 + 0.01 * double (k), 0.5 });
    }

    void process (juce::AudioBuffer<double>& block) noexcept
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            double* x = block.getWritePointer (ch);
            const auto c = static_cast<size_t> (ch);
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                double v = x[i];
                for (size_t k = 0; k < sections.size(); ++k)
                {
                    const auto& q = sections[k];
                    const double y = q.b0 * v + s1[k][c];
                    s1[k][c] = q.b1 * v - q.a1 * y + s2[k][c];
                    s2[k][c] = q.b2 * v - q.a2 * y;
                    v = y;
                }
                x[i] = v;
            }
        }
    }
};
