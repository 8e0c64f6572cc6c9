// Mid and side single-channel views of a two-channel block, converted in place, and the way back
// to left and right. Mid is the average (L + R) / 2 and side the half difference (L - R) / 2, so
// combine (L = M + S, R = M - S) restores the block. Audio thread only; nothing allocates.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace qvdsp::splitter
{
template <typename FloatType>
class MSSplitter
{
public:
    /** Converts the block in place to mid (channel 0) and side (channel 1) and points mBuffer and
        sBuffer at them. */
    void split (juce::AudioBuffer<FloatType>& block) noexcept
    {
        FloatType* const* data = block.getArrayOfWritePointers();
        FloatType* c0 = data[0];
        FloatType* c1 = data[1];
        const int n = block.getNumSamples();
        for (int i = 0; i < n; ++i)
        {
            c0[i] = (c0[i] + c1[i]) * FloatType (0.5);
            c1[i] = c0[i] - c1[i];
        }
        channels = { c0, c1 };
        mBuffer.setDataToReferTo (&channels[0], 1, n);
        sBuffer.setDataToReferTo (&channels[1], 1, n);
    }

    /** Converts a mid/side block in place back to left and right. */
    void combine (juce::AudioBuffer<FloatType>& block) noexcept
    {
        FloatType* const* data = block.getArrayOfWritePointers();
        FloatType* c0 = data[0];
        FloatType* c1 = data[1];
        const int n = block.getNumSamples();
        for (int i = 0; i < n; ++i)
        {
            c0[i] = c0[i] + c1[i];
            c1[i] = c0[i] - c1[i] - c1[i];
        }
    }

    juce::AudioBuffer<FloatType> mBuffer, sBuffer;

private:
    std::array<FloatType*, 2> channels{};
};
} // namespace qvdsp::splitter
