// Left and right single-channel views of a two-channel block, for the bands that work on one
// channel. Audio thread only; split neither allocates nor changes a sample.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace qvdsp::splitter
{
template <typename FloatType>
class LRSplitter
{
public:
    /** Points lBuffer at channel 0 and rBuffer at channel 1 of the block, for its whole length.
        The views stay valid as long as the block's memory does. */
    void split (juce::AudioBuffer<FloatType>& block) noexcept
    {
        FloatType* const* data = block.getArrayOfWritePointers();
        channels = { data[0], data[1] };
        lBuffer.setDataToReferTo (&channels[0], 1, block.getNumSamples());
        rBuffer.setDataToReferTo (&channels[1], 1, block.getNumSamples());
    }

    juce::AudioBuffer<FloatType> lBuffer, rBuffer;

private:
    std::array<FloatType*, 2> channels{};
};
} // namespace qvdsp::splitter
