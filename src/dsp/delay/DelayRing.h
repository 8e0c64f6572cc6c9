// DelayRing: the fixed-block adapter. It cuts host blocks of any length into sub-blocks of a fixed
// size and hands each one over to be processed in place, inside a ring that holds a whole number
// of sub-blocks; every sample leaves exactly one sub-block later (no delay for sub-blocks below 2
// samples), read from the ring behind the samples still waiting.
// Threads: setHostSpec and prepare belong to audio setup (the audio thread is stopped); process
// runs on the audio thread; getFixedLatency and getHostSampleRate may be read from any thread.
#pragma once

#include "dsp/delay/RingCopy.h"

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

    /** Audio setup: sizes and clears the ring for sub-blocks of subBlockSize samples (at least
        1); the first sub-block of output is silence when the sub-block is 2 samples or longer. */
    void prepare (int subBlockSize)
    {
        const int k = std::max (1, subBlockSize);
        const int piece = std::max (1, static_cast<int> (hostSpec.maximumBlockSize));

        subBlockSpec = hostSpec;
        subBlockSpec.maximumBlockSize = static_cast<juce::uint32> (k);
        latency = k >= 2 ? k : 0;
        fixedLatency.exchange (latency);

        // Room for the samples that wait to go out and a whole piece behind them, rounded up to
        // whole sub-blocks so that none of them wraps.
        ringSize = (piece + latency + k - 1) / k * k;
        ring.setSize (static_cast<int> (hostSpec.numChannels), ringSize, false, true, false);
        ring.clear();
        writePosition = 0;
        waiting = 0;
    }

    int getSubBlockSize() const noexcept
    {
        return static_cast<int> (subBlockSpec.maximumBlockSize);
    }
    const juce::dsp::ProcessSpec& getSubBlockSpec() const noexcept { return subBlockSpec; }

    /** Any thread: the latency this adapter adds, in samples. */
    int getFixedLatency() const noexcept { return fixedLatency.load(); }

    /** Audio thread: runs the first numSamples samples of the buffer (its channels up to the
        host spec's count) through processSubBlock, one full sub-block at a time, and writes the
        result back, delayed by getFixedLatency() samples. processSubBlock receives a buffer of
        host-spec channels x sub-block samples and processes it in place. Blocks longer than the
        host's maximum are taken in pieces of that maximum. Only the first outputChannels channels
        are written back (the others keep their input: a caller that needs no more than the main
        channels saves the copies), and only the first inputChannels channels are taken in (the
        ring's other channels keep what they held: for a caller that does not read them in these
        sub-blocks; see rewriteNewest). With inputSources, the ring's channel ch is taken from the
        buffer's channel inputSources[ch] (a channel that is a copy of another need not be made). */
    template <typename SubBlockProcessor>
    void process (juce::AudioBuffer<SampleType>& buffer, int numSamples,
                  SubBlockProcessor&& processSubBlock, int outputChannels = 1 << 30,
                  int inputChannels = 1 << 30, const int* inputSources = nullptr)
    {
        process (buffer, numSamples, processSubBlock, outputChannels, inputChannels, inputSources,
                 0, [] (int, SampleType*, int, int) {});
    }

    /** process, with the first filledChannels channels taken in from elsewhere instead of from
        the buffer: fill (ch, destination, offset, count) writes the count input samples of channel
        ch that start at offset in the block (for a caller that holds them already and would
        otherwise copy them into the buffer first). */
    template <typename SubBlockProcessor, typename Fill>
    void process (juce::AudioBuffer<SampleType>& buffer, int numSamples,
                  SubBlockProcessor&& processSubBlock, int outputChannels, int inputChannels,
                  const int* inputSources, int filledChannels, Fill&& fill)
    {
        process (buffer, numSamples, processSubBlock, outputChannels, inputChannels, inputSources,
                 filledChannels, fill, [] (juce::AudioBuffer<SampleType>&, int) { return 0; });
    }

    /** process, with sub-blocks that lie one after another in the ring offered together first:
        processSpan (span, count) receives a buffer of host-spec channels x count sub-blocks
        (count at least 2) and returns how many of them, from the first on, it processed in place
        as processSubBlock would have one by one (0 ... count); those left are handed over one at
        a time as usual. */
    template <typename SubBlockProcessor, typename Fill, typename SpanProcessor>
    void process (juce::AudioBuffer<SampleType>& buffer, int numSamples,
                  SubBlockProcessor&& processSubBlock, int outputChannels, int inputChannels,
                  const int* inputSources, int filledChannels, Fill&& fill,
                  SpanProcessor&& processSpan)
    {
        const int k = getSubBlockSize();
        const int piece = std::max (1, static_cast<int> (hostSpec.maximumBlockSize));
        const int channels = std::min (buffer.getNumChannels(), ring.getNumChannels());

        for (int offset = 0; offset < numSamples; offset += piece)
        {
            const int length = std::min (piece, numSamples - offset);
            const int start = writePosition;

            for (int ch = 0; ch < std::min (channels, inputChannels); ++ch)
            {
                SampleType* store = ring.getWritePointer (ch);
                const int first = std::min (length, ringSize - start);
                if (ch < filledChannels)
                {
                    fill (ch, store + start, offset, first);
                    if (first < length)
                        fill (ch, store, offset + first, length - first);
                    continue;
                }
                const SampleType* in =
                    buffer.getReadPointer (inputSources != nullptr ? inputSources[ch] : ch, offset);
                std::copy_n (in, first, store + start);
                std::copy_n (in + first, length - first, store);
            }
            writePosition = (start + length) % ringSize;
            waiting += length;

            // Sub-blocks start at multiples of k, which the ring size is too: each lies whole.
            bool offersSpan = true;
            while (waiting >= k)
            {
                int from = writePosition - waiting;
                if (from < 0)
                    from += ringSize;
                // The whole sub-blocks from here up to the end of the ring.
                const int together = std::min (waiting, ringSize - from) / k;
                if (offersSpan && together >= 2)
                {
                    subBlock.setDataToReferTo (ring.getArrayOfWritePointers(),
                                               ring.getNumChannels(), from, together * k);
                    const int done = std::clamp (processSpan (subBlock, together), 0, together);
                    waiting -= done * k;
                    // Sub-blocks it left are handed over one by one up to the end of the ring.
                    offersSpan = done == together;
                    if (done > 0)
                        continue;
                }
                subBlock.setDataToReferTo (ring.getArrayOfWritePointers(), ring.getNumChannels(),
                                           from, k);
                processSubBlock (subBlock);
                waiting -= k;
            }

            int read = start - latency;
            if (read < 0)
                read += ringSize;
            for (int ch = 0; ch < std::min (channels, outputChannels); ++ch)
            {
                const SampleType* store = ring.getReadPointer (ch);
                SampleType* out = buffer.getWritePointer (ch, offset);
                const int first = std::min (length, ringSize - read);
                std::copy_n (store + read, first, out);
                std::copy_n (store, length - first, out + first);
            }
        }
    }

    /** Audio thread: takes in a block of numSamples samples (at most the host's maximum) as
        process does, without copying it in or out and without handing sub-blocks over: for a
        caller whose sub-blocks would leave the samples as they are and who writes what the ring
        must hold (rewriteNewest) before it is read again. */
    void skip (int numSamples) noexcept
    {
        const int k = getSubBlockSize();
        const int length = std::min (numSamples, ringSize);
        writePosition = (writePosition + length) % ringSize;
        waiting = (waiting + length) % k;
    }

    /** Audio thread: how many samples wait for the next sub-block (fewer than a sub-block). */
    int getWaitingSamples() const noexcept { return waiting; }

    /** Audio thread: replaces one channel of the newest count samples taken in (count at most
        the ring's length) by samples, oldest first. */
    void rewriteNewest (int channel, const SampleType* samples, int count) noexcept
    {
        if (channel < 0 || channel >= ring.getNumChannels() || count <= 0)
            return;
        count = std::min (count, ringSize);
        int start = writePosition - count;
        if (start < 0)
            start += ringSize;
        qvdsp::ring::write (ring.getWritePointer (channel), ringSize, start, samples, count);
    }

private:
    juce::AudioBuffer<SampleType> ring;
    // A view of the sub-block being processed; it refers to the ring and owns no samples.
    juce::AudioBuffer<SampleType> subBlock;
    int ringSize = 1, writePosition = 0, waiting = 0, latency = 0;
    juce::dsp::ProcessSpec subBlockSpec{ 44100.0, 441, 2 };
    juce::dsp::ProcessSpec hostSpec{ 44100.0, 441, 2 };
    std::atomic<int> fixedLatency{ 0 };
    std::atomic<double> hostSampleRate{ 44100.0 };
};
