// DelayRing: the fixed-block adapter. It cuts host blocks of any length into sub-blocks of a fixed
// size through an input and an output FIFO; the output FIFO starts with one sub-block of silence,
// so every sample leaves exactly one sub-block later (no delay for sub-blocks below 2 samples).
// Threads: setHostSpec and prepare belong to audio setup (the audio thread is stopped); process and
// the FIFO accessors run on the audio thread; getFixedLatency and getHostSampleRate may be read
// from any thread.
#pragma once

#include "dsp/delay/FifoBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>

template <typename SampleType>
class DelayRing
{
public:
    DelayRing() { prepare (1); }

    /** Sub-block length for a sample rate: one millisecond of samples, truncated, and never
        below one sample (rates under 1 kHz would otherwise give an empty sub-block). */
    static int subBlockSizeFor (double sampleRate) noexcept
    {
        const double samples = sampleRate * 0.001;
        return samples >= 1.0 ? static_cast<int> (std::min (samples, 1.0e6)) : 1;
    }

    /** Audio setup: the host's sample rate, maximum block size and channel count (4: main left
        and right, side-chain left and right). Takes effect with the next prepare. */
    void setHostSpec (const juce::dsp::ProcessSpec& spec)
    {
        hostSpec = spec;
        hostSampleRate.exchange (spec.sampleRate);
    }

    const juce::dsp::ProcessSpec& getHostSpec() const noexcept { return hostSpec; }

    /** Any thread: the sample rate of the host spec (44100 before the first preparation). */
    double getHostSampleRate() const noexcept { return hostSampleRate.load(); }

    /** Audio setup: sizes and clears the FIFOs and the sub-block buffer for sub-blocks of
        subBlockSize samples (at least 1) and primes the output FIFO with one sub-block of
        silence when the sub-block is 2 samples or longer. */
    void prepare (int subBlockSize)
    {
        const int k = std::max (1, subBlockSize);
        const int channels = static_cast<int> (hostSpec.numChannels);
        const int fifoSize = k + static_cast<int> (hostSpec.maximumBlockSize) + 1;

        subBlockSpec = hostSpec;
        subBlockSpec.maximumBlockSize = static_cast<juce::uint32> (k);
        fixedLatency.exchange (k >= 2 ? k : 0);

        subBlockBuffer.setSize (channels, k, false, true, false);
        subBlockBuffer.clear();
        inputFifo.setSize (channels, fifoSize);
        outputFifo.setSize (channels, fifoSize);

        if (k >= 2)
            writeFifo (outputFifo, subBlockBuffer, k);
    }

    int getSubBlockSize() const noexcept
    {
        return static_cast<int> (subBlockSpec.maximumBlockSize);
    }
    const juce::dsp::ProcessSpec& getSubBlockSpec() const noexcept { return subBlockSpec; }

    /** Any thread: the latency this adapter adds, in samples. */
    int getFixedLatency() const noexcept { return fixedLatency.load(); }

    /** Audio thread: runs the first numSamples samples of the buffer (all its channels up to the
        host spec's count) through processSubBlock, one full sub-block at a time, and writes the
        result back, delayed by getFixedLatency() samples. processSubBlock receives the sub-block
        buffer (host-spec channels x sub-block samples) and processes it in place. Blocks longer
        than the host's maximum are taken in pieces of that maximum. */
    template <typename SubBlockProcessor>
    void process (juce::AudioBuffer<SampleType>& buffer, int numSamples,
                  SubBlockProcessor&& processSubBlock)
    {
        const int k = getSubBlockSize();
        const int piece = std::max (1, static_cast<int> (hostSpec.maximumBlockSize));
        juce::dsp::AudioBlock<SampleType> whole (buffer);

        for (int offset = 0; offset < numSamples; offset += piece)
        {
            const int length = std::min (piece, numSamples - offset);
            auto part =
                whole.getSubBlock (static_cast<size_t> (offset), static_cast<size_t> (length));

            writeFifo (inputFifo, part, length);
            while (inputFifo.getNumReady() >= k)
            {
                readFifo (inputFifo, subBlockBuffer, k);
                processSubBlock (subBlockBuffer);
                writeFifo (outputFifo, subBlockBuffer, k);
            }
            readFifo (outputFifo, part, std::min (length, outputFifo.getNumReady()));
        }
    }

    FifoBuffer<SampleType>& getInputFifo() noexcept { return inputFifo; }
    FifoBuffer<SampleType>& getOutputFifo() noexcept { return outputFifo; }
    juce::AudioBuffer<SampleType>& getSubBlockBuffer() noexcept { return subBlockBuffer; }

private:
    juce::AudioBuffer<SampleType> subBlockBuffer;
    FifoBuffer<SampleType> inputFifo{ 2, 441 };
    FifoBuffer<SampleType> outputFifo{ 2, 441 };
    juce::dsp::ProcessSpec subBlockSpec{ 44100.0, 441, 2 };
    juce::dsp::ProcessSpec hostSpec{ 44100.0, 441, 2 };
    std::atomic<int> fixedLatency{ 0 };
    std::atomic<double> hostSampleRate{ 44100.0 };
};
