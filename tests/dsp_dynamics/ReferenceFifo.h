// A multi-channel sample FIFO (a juce::AbstractFifo over an AudioBuffer) holding at most
// size - 1 samples per channel, with writeFifo and readFifo: the two-FIFO form of the sub-block
// adapter, kept here as the reference the in-place adapter is checked against.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <type_traits>

template <typename SampleType>
class FifoBuffer
{
public:
    FifoBuffer (int numChannels, int size)
        : fifo (std::max (1, size))
    {
        setSize (numChannels, size);
    }

    /** Audio setup: storage of numChannels x size samples, cleared, both indices 0. */
    void setSize (int numChannels, int size)
    {
        const int n = std::max (1, size);
        storage.setSize (std::max (0, numChannels), n, false, true, false);
        storage.clear();
        fifo.setTotalSize (n);
        fifo.reset();
    }

    /** Both indices 0 and the storage cleared; keeps the memory. */
    void reset() noexcept
    {
        fifo.reset();
        storage.clear();
    }

    int getSize() const noexcept { return fifo.getTotalSize(); }
    int getNumChannels() const noexcept { return storage.getNumChannels(); }
    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getFreeSpace() const noexcept { return fifo.getFreeSpace(); }

    /** Appends up to numSamples samples of the block (its whole length when numSamples < 0);
        what does not fit is dropped. Returns the number of samples taken. */
    int write (juce::dsp::AudioBlock<const SampleType> block, int numSamples = -1) noexcept
    {
        const int wanted = numSamples < 0
                               ? static_cast<int> (block.getNumSamples())
                               : std::min (numSamples, static_cast<int> (block.getNumSamples()));
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (wanted, start1, size1, start2, size2);

        const auto channels =
            std::min (static_cast<int> (block.getNumChannels()), getNumChannels());
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* source = block.getChannelPointer (static_cast<size_t> (ch));
            if (size1 > 0)
                storage.copyFrom (ch, start1, source, size1);
            if (size2 > 0)
                storage.copyFrom (ch, start2, source + size1, size2);
        }

        fifo.finishedWrite (size1 + size2);
        return size1 + size2;
    }

    /** Moves up to numSamples ready samples into the block's first samples. Returns the number
        of samples delivered; the rest of the block is left as it was. */
    int read (juce::dsp::AudioBlock<SampleType> block, int numSamples) noexcept
    {
        const int wanted = std::clamp (numSamples, 0, static_cast<int> (block.getNumSamples()));
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToRead (wanted, start1, size1, start2, size2);

        const auto channels =
            std::min (static_cast<int> (block.getNumChannels()), getNumChannels());
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* dest = block.getChannelPointer (static_cast<size_t> (ch));
            if (size1 > 0)
                std::copy_n (storage.getReadPointer (ch, start1), size1, dest);
            if (size2 > 0)
                std::copy_n (storage.getReadPointer (ch, start2), size2, dest + size1);
        }

        fifo.finishedRead (size1 + size2);
        return size1 + size2;
    }

private:
    juce::AbstractFifo fifo;
    juce::AudioBuffer<SampleType> storage;
};

/** Audio thread: appends the block to the FIFO (numSamples < 0: the block's whole length). */
template <typename SampleType>
int writeFifo (FifoBuffer<SampleType>& fifo,
               std::type_identity_t<juce::dsp::AudioBlock<const SampleType>> block,
               int numSamples = -1) noexcept
{
    return fifo.write (block, numSamples);
}

/** Audio thread: takes up to numSamples ready samples out of the FIFO into the block. */
template <typename SampleType>
int readFifo (FifoBuffer<SampleType>& fifo,
              std::type_identity_t<juce::dsp::AudioBlock<SampleType>> block,
              int numSamples) noexcept
{
    return fifo.read (block, numSamples);
}
