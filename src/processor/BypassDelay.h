// Delays the main channels by the reported latency while the host bypasses the plug-in, so that
// the host's latency compensation keeps the track in time. It hears the input of every block,
// bypassed or not, so that switching bypass on continues the signal instead of replaying old audio:
// the bypassed blocks as they come, the others pushed block by block or recorded all at once from
// where they are kept anyway, when the bypass begins.
// Audio thread only, after prepare (which allocates).
#pragma once

#include "dsp/delay/RingCopy.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

class BypassDelay
{
public:
    /** Room for delays of up to maxDelay samples on two channels. */
    void prepare (int maxDelay)
    {
        ring.setSize (2, std::max (1, maxDelay + 1));
        ring.clear();
        writePosition = 0;
    }

    /** Records the first numChannels channels (1 or 2) of the block without changing them. */
    template <typename Sample>
    void push (const juce::AudioBuffer<Sample>& buffer, int numChannels) noexcept
    {
        run (const_cast<juce::AudioBuffer<Sample>&> (buffer), numChannels, -1);
    }

    /** Records, as push would have block by block, the newest count input samples of the first
        numChannels channels (1 or 2), which readBack (ch, back, destination, n) copies from
        elsewhere: n samples of channel ch from back samples before the newest one on. Only as
        many as the ring keeps are read (the older ones it would have written over). */
    template <typename ReadBack>
    void recordFrom (int count, int numChannels, ReadBack&& readBack) noexcept
    {
        if (count <= 0)
            return;
        const int size = ring.getNumSamples();
        const int kept = std::min (count, size);
        const int position = qvdsp::ring::advance (writePosition, (count - kept) % size, size);
        const int first = std::min (kept, size - position);
        for (int ch = 0; ch < std::min (numChannels, ring.getNumChannels()); ++ch)
        {
            double* store = ring.getWritePointer (ch);
            readBack (ch, kept, store + position, first);
            if (first < kept)
                readBack (ch, kept - first, store, kept - first);
        }
        writePosition = qvdsp::ring::advance (position, kept, size);
    }

    /** Records the block and replaces it by the input of delay samples earlier. */
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int numChannels, int delay) noexcept
    {
        run (buffer, numChannels, juce::jlimit (0, ring.getNumSamples() - 1, delay));
    }

private:
    // Block-wise: each piece is written into the ring (at most two copies per channel) and, when
    // replacing, read back delay samples earlier. A piece is never longer than the ring minus the
    // delay, so the samples it reads are still there after its own writing.
    template <typename Sample>
    void run (juce::AudioBuffer<Sample>& buffer, int numChannels, int delay) noexcept
    {
        const int size = ring.getNumSamples();
        const int channels =
            std::min ({ numChannels, buffer.getNumChannels(), ring.getNumChannels() });
        const int n = buffer.getNumSamples();
        const int piece = size - std::max (0, delay);
        int position = writePosition;
        for (int offset = 0; offset < n; offset += piece)
        {
            const int length = std::min (piece, n - offset);
            for (int ch = 0; ch < channels; ++ch)
            {
                double* store = ring.getWritePointer (ch);
                qvdsp::ring::write (store, size, position, buffer.getReadPointer (ch) + offset,
                                    length);
                // Only a replacing run writes to the host's buffer.
                if (delay >= 0)
                    qvdsp::ring::readDelayed (store, size, position, delay,
                                              buffer.getWritePointer (ch) + offset, length);
            }
            position = qvdsp::ring::advance (position, length, size);
        }
        writePosition = position;
    }

    juce::AudioBuffer<double> ring;
    int writePosition = 0;
};
