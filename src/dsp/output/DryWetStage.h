// qvdsp::DryWetStage: the global dry/wet mix. It keeps the dry signal, delays it by the latency of
// the wet path and blends dry x (1 - p) + wet x p with the framework's linear mixer, whose gains
// glide over 50 ms.
// Threads: prepare belongs to audio setup; setWetLatency may run on any thread (the latency
// report runs it on the message thread) and reaches the audio thread at its next pushDrySamples;
// pushDrySamples, setWetMixProportion and mixWetSamples run on the audio thread.
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace qvdsp
{
template <typename SampleType>
class DryWetStage
{
public:
    /** Dry delay capacity before the first preparation. */
    static constexpr int kDefaultMaximumWetLatency = 1024;

    DryWetStage() { build (kDefaultMaximumWetLatency); }

    /** Audio setup: prepares for spec (2 channels, host maximum block size) with room for a dry
        delay of maximumWetLatency samples, the largest latency the wet path can report at this
        rate. Allocates when that room grows. */
    void prepare (const juce::dsp::ProcessSpec& spec, int maximumWetLatency)
    {
        if (maximumWetLatency > capacity)
            build (maximumWetLatency);

        mixer->setWetMixProportion (proportion);
        mixer->prepare (spec);
        appliedLatency = -1;
        latencyChanged.exchange (true);
    }

    int getMaximumWetLatency() const noexcept { return capacity; }

    /** Any thread: the wet path's latency in samples; the dry path is delayed by as much (never
        more than the prepared room). */
    void setWetLatency (int latencySamples) noexcept
    {
        wetLatency.exchange (std::max (0, latencySamples));
        latencyChanged.exchange (true);
    }

    /** Audio thread: keeps the dry samples (before any processing of the block). */
    void pushDrySamples (juce::dsp::AudioBlock<const SampleType> dry) noexcept
    {
        if (latencyChanged.exchange (false))
        {
            const int latency = std::min (wetLatency.load(), capacity);
            if (latency != appliedLatency)
            {
                mixer->setWetLatency (static_cast<SampleType> (latency));
                appliedLatency = latency;
            }
        }
        mixer->pushDrySamples (dry);
    }

    /** Audio thread: the wet proportion p, limited to 0 ... 1 (0 all dry, 1 all wet). */
    void setWetMixProportion (SampleType p) noexcept
    {
        // Written so that a NaN gives 0 (all dry) instead of reaching the mixer.
        proportion = p > SampleType (0) ? std::min (p, SampleType (1)) : SampleType (0);
        mixer->setWetMixProportion (proportion);
    }

    /** Audio thread: replaces the wet block by the mix with the delayed dry samples. */
    void mixWetSamples (juce::dsp::AudioBlock<SampleType> wet) noexcept
    {
        mixer->mixWetSamples (wet);
    }

private:
    void build (int maximumWetLatency)
    {
        capacity = std::max (0, maximumWetLatency);
        mixer = std::make_unique<juce::dsp::DryWetMixer<SampleType>> (capacity);
        mixer->setMixingRule (juce::dsp::DryWetMixingRule::linear);
        mixer->setWetMixProportion (proportion);
    }

    std::unique_ptr<juce::dsp::DryWetMixer<SampleType>> mixer;
    int capacity = 0;
    SampleType proportion = SampleType (1);
    std::atomic<int> wetLatency{ 0 };
    std::atomic<bool> latencyChanged{ false };
    int appliedLatency = 0;
};
} // namespace qvdsp
