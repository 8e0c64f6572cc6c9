// Delays the main channels by the reported latency while the host bypasses the plug-in, so that
// the host's latency compensation keeps the track in time. It hears the input in every block,
// bypassed or not, so that switching bypass on continues the signal instead of replaying old audio.
// Audio thread only, after prepare (which allocates).
#pragma once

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

    /** Records the block and replaces it by the input of delay samples earlier. */
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int numChannels, int delay) noexcept
    {
        run (buffer, numChannels, juce::jlimit (0, ring.getNumSamples() - 1, delay));
    }

private:
    template <typename Sample>
    void run (juce::AudioBuffer<Sample>& buffer, int numChannels, int delay) noexcept
    {
        const int size = ring.getNumSamples();
        const int channels =
            std::min ({ numChannels, buffer.getNumChannels(), ring.getNumChannels() });
        const int n = buffer.getNumSamples();
        for (int ch = 0; ch < channels; ++ch)
        {
            double* store = ring.getWritePointer (ch);
            // Only a replacing run writes to the host's buffer.
            Sample* data = delay >= 0 ? buffer.getWritePointer (ch)
                                      : const_cast<Sample*> (buffer.getReadPointer (ch));
            int w = writePosition;
            for (int i = 0; i < n; ++i)
            {
                store[w] = double (data[i]);
                if (delay >= 0)
                    data[i] = Sample (store[(w - delay + size) % size]);
                w = (w + 1) % size;
            }
        }
        writePosition = (writePosition + n) % size;
    }

    juce::AudioBuffer<double> ring;
    int writePosition = 0;
};
