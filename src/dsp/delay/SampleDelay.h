// SampleDelay: a whole-sample delay of a multi-channel block whose length is set in seconds.
// Threads: setMaximumDelayInSamples and prepare belong to audio setup (the audio thread is
// stopped); setDelay may run on any thread; process runs on the audio thread only;
// getDelaySamples may be read from any thread (the latency report reads it).
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>

template <typename SampleType>
class SampleDelay
{
public:
    SampleDelay() = default;

    /** Sizes the line for delays of up to maxDelayInSamples samples; allocates and clears. */
    void setMaximumDelayInSamples (int maxDelayInSamples)
    {
        const int maximum = std::max (0, maxDelayInSamples);
        delayLine.setMaximumDelayInSamples (maximum);
        maximumDelay.store (maximum);
    }

    /** Prepares the line for spec.numChannels channels, clears it and converts the delay time
        already set into samples at spec.sampleRate. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        delayLine.prepare (spec);
        numChannels = static_cast<int> (spec.numChannels);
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
        if (changed.exchange (false))
        {
            const int previous = currentDelay;
            currentDelay = std::clamp (delaySamples.load(), 0, maximumDelay.load());
            delayLine.setDelay (static_cast<SampleType> (currentDelay));

            // While the delay was 0 the line was not fed, so what it holds is old audio: start
            // the new delay from silence rather than replaying that.
            if (previous == 0 && currentDelay > 0)
                delayLine.reset();
        }

        if (currentDelay == 0)
            return;

        const auto channels = std::min (block.getNumChannels(), static_cast<size_t> (numChannels));
        const auto length = block.getNumSamples();

        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* samples = block.getChannelPointer (ch);
            const int c = static_cast<int> (ch);

            for (size_t i = 0; i < length; ++i)
            {
                delayLine.pushSample (c, samples[i]);
                samples[i] = delayLine.popSample (c);
            }
        }
    }

private:
    static int toSamples (double seconds, double rate) noexcept
    {
        const double samples = std::max (0.0, seconds) * rate;
        if (!(samples < 1.0e9)) // also catches NaN
            return samples > 0.0 ? 1000000000 : 0;
        return static_cast<int> (samples);
    }

    std::atomic<double> sampleRate{ 44100.0 };
    std::atomic<double> delaySeconds{ 0.0 };
    std::atomic<int> delaySamples{ 0 };
    int currentDelay = 0;
    std::atomic<bool> changed{ false };
    std::atomic<int> maximumDelay{ 0 };
    int numChannels = 0;
    juce::dsp::DelayLine<SampleType, juce::dsp::DelayLineInterpolationTypes::None> delayLine;
};
