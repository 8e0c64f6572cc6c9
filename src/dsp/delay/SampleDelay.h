// SampleDelay: a whole-sample delay of a multi-channel block whose length is set in seconds, run
// as a ring per channel that each block writes and reads with at most two copies.
// Threads: setMaximumDelayInSamples and prepare belong to audio setup (the audio thread is
// stopped); setDelay may run on any thread; process runs on the audio thread only;
// getDelaySamples may be read from any thread (the latency report reads it).
#pragma once

#include "dsp/chore/TakeFlag.h"
#include "dsp/delay/RingCopy.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

template <typename SampleType>
class SampleDelay
{
public:
    SampleDelay() = default;

    /** Sizes the line for delays of up to maxDelayInSamples samples; allocates and clears. */
    void setMaximumDelayInSamples (int maxDelayInSamples)
    {
        const int maximum = std::max (0, maxDelayInSamples);
        maximumDelay.store (maximum);
        allocate();
    }

    /** Prepares the line for spec.numChannels channels and blocks of up to
        spec.maximumBlockSize samples (longer ones are taken in pieces), clears it and converts
        the delay time already set into samples at spec.sampleRate. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = static_cast<int> (spec.numChannels);
        maximumBlock = std::max (1, static_cast<int> (spec.maximumBlockSize));
        allocate();
        sampleRate.exchange (spec.sampleRate);
        delaySamples.exchange (toSamples (delaySeconds.load(), spec.sampleRate));
        changed.exchange (true);
    }

    /** Any thread: the new delay reaches the audio thread at its next block. Negative times
        count as 0. */
    void setDelay (double seconds)
    {
        delaySeconds.exchange (seconds);
        delaySamples.exchange (toSamples (seconds, sampleRate.load()));
        changed.exchange (true);
    }

    /** Any thread: the delay in samples as the line applies it (never beyond its maximum). */
    int getDelaySamples() const noexcept
    {
        return std::min (delaySamples.load(), maximumDelay.load());
    }

    int getMaximumDelayInSamples() const noexcept { return maximumDelay.load(); }

    /** Audio thread: delays every channel of the block in place. A delay of 0 leaves the block
        and the line untouched. */
    void process (juce::dsp::AudioBlock<SampleType> block) noexcept
    {
        adoptDelay();

        if (currentDelay == 0)
            return;

        const auto channels = std::min (block.getNumChannels(), static_cast<size_t> (numChannels));
        const auto length = block.getNumSamples();
        const auto piece = static_cast<size_t> (maximumBlock);

        for (size_t ch = 0; ch < channels; ++ch)
            for (size_t offset = 0; offset < length; offset += piece)
                delayPiece (ch, block.getChannelPointer (ch) + offset,
                            static_cast<int> (std::min (piece, length - offset)));
    }

    /** Audio thread: takes a delay set since the last block (process does so too), so that a
        caller can see before the block what the line will do to it. */
    void adoptDelay() noexcept
    {
        if (qvdsp::chore::takeFlag (changed))
        {
            const int previous = currentDelay;
            currentDelay = std::clamp (delaySamples.load(), 0, maximumDelay.load());

            // While the delay was 0 the line was not fed, so what it holds is old audio: start
            // the new delay from silence rather than replaying that.
            if (previous == 0 && currentDelay > 0)
                clear();
        }
    }

    /** Audio thread: the delay the line applies to the next block, after adoptDelay. */
    int getCurrentDelay() const noexcept { return currentDelay; }

    /** Audio thread: moves on by a block of n samples (n <= the prepared block) as process would,
        without writing it: the caller writes what the line must hold with rewriteNewest before
        it is read. A delay of 0 moves nothing, as in process. */
    void skip (int n) noexcept
    {
        adoptDelay();
        if (currentDelay == 0)
            return;
        for (auto& write : writePositions)
            write = qvdsp::ring::advance (write, std::min (n, ringSize), ringSize);
    }

    /** Audio thread: replaces the newest count samples (count <= the line's length) of channel
        ch that the line took in: fill (destination, back, n) writes the n samples that start
        back samples before the newest end. */
    template <typename Fill>
    void rewriteNewest (size_t ch, int count, Fill&& fill) noexcept
    {
        if (ch >= writePositions.size() || count <= 0)
            return;
        count = std::min (count, ringSize);
        int start = writePositions[ch] - count;
        if (start < 0)
            start += ringSize;
        SampleType* line = ring.data() + ch * static_cast<size_t> (ringSize);
        const int first = std::min (count, ringSize - start);
        fill (line + start, count, first);
        if (first < count)
            fill (line, count - first, count - first);
    }

private:
    static int toSamples (double seconds, double rate) noexcept
    {
        const double samples = std::max (0.0, seconds) * rate;
        if (!(samples < 1.0e9)) // also catches NaN
            return samples > 0.0 ? 1000000000 : 0;
        return static_cast<int> (samples);
    }

    // The ring keeps the last ringSize inputs of each channel; a piece of up to maximumBlock
    // samples is written first and then read back currentDelay samples earlier, which the ring
    // still holds because it is maximumBlock + maximum delay long.
    void allocate()
    {
        ringSize = maximumBlock + maximumDelay.load();
        ring.assign (static_cast<size_t> (ringSize) * static_cast<size_t> (numChannels),
                     SampleType (0));
        writePositions.assign (static_cast<size_t> (numChannels), 0);
    }

    void clear() noexcept
    {
        std::fill (ring.begin(), ring.end(), SampleType (0));
        std::fill (writePositions.begin(), writePositions.end(), 0);
    }

    void delayPiece (size_t ch, SampleType* samples, int n) noexcept
    {
        SampleType* line = ring.data() + ch * static_cast<size_t> (ringSize);
        int& write = writePositions[ch];

        qvdsp::ring::write (line, ringSize, write, samples, n);
        qvdsp::ring::readDelayed (line, ringSize, write, currentDelay, samples, n);
        write = qvdsp::ring::advance (write, n, ringSize);
    }

    std::atomic<double> sampleRate{ 44100.0 };
    std::atomic<double> delaySeconds{ 0.0 };
    std::atomic<int> delaySamples{ 0 };
    int currentDelay = 0;
    std::atomic<bool> changed{ false };
    std::atomic<int> maximumDelay{ 0 };
    int numChannels = 0;
    int maximumBlock = 1;
    int ringSize = 1;
    std::vector<SampleType> ring;
    std::vector<int> writePositions;
};
