// qvdsp::DryWetStage: the global dry/wet mix. It keeps the dry signal, delays it by the latency of
// the wet path and blends dry x (1 - p) + wet x p, both gains gliding linearly over 50 ms.
//
// It mixes like the framework's DryWetMixer with the linear rule and a whole-sample wet latency.
// The dry samples go into a ring per channel (one block copy) and wait there, as in the
// framework's FIFO, until mixWetSamples takes them, delayed, straight from the ring; a fully wet
// mix reads nothing.
// The framework's dry line is a Thiran all-pass that for whole delays adds 0 x (next sample - last
// output) to each sample: for ordinary audio that changes nothing, but one infinity or NaN in the
// dry signal stays in its feedback for good and makes every later output NaN, even fully wet. The
// plain delay here lets such a sample pass and forgets it.
//
// Threads: prepare belongs to audio setup; setWetLatency may run on any thread (the latency
// report runs it on the message thread) and reaches the audio thread at its next pushDrySamples;
// pushDrySamples, setWetMixProportion and mixWetSamples run on the audio thread, each block's
// mixWetSamples after its pushDrySamples; a proportion set before prepare is where the gains
// start.
#pragma once

#include "dsp/chore/TakeFlag.h"
#include "dsp/delay/RingCopy.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qvdsp
{
template <typename SampleType>
class DryWetStage
{
public:
    /** Dry delay capacity before the first preparation. */
    static constexpr int kDefaultMaximumWetLatency = 1024;

    DryWetStage()
    {
        build (kDefaultMaximumWetLatency);
        dryVolume.reset (sampleRate, 0.05);
        wetVolume.reset (sampleRate, 0.05);
    }

    /** Audio setup: prepares for spec (2 channels, host maximum block size) with room for a dry
        delay of maximumWetLatency samples, the largest latency the wet path can report at this
        rate. Allocates; the gains stop gliding and the dry path starts from silence. */
    void prepare (const juce::dsp::ProcessSpec& spec, int maximumWetLatency)
    {
        if (maximumWetLatency > capacity)
            build (maximumWetLatency);

        sampleRate = spec.sampleRate;
        numChannels = static_cast<int> (spec.numChannels);
        maximumBlock = std::max (1, static_cast<int> (spec.maximumBlockSize));

        // As many samples wait as a FIFO of the next power of two above the block would hold.
        waitingRoom = juce::nextPowerOfTwo (maximumBlock);
        ringSize = waitingRoom + capacity + 1;
        const auto channels = static_cast<size_t> (numChannels);
        ring.assign (static_cast<size_t> (ringSize) * channels, SampleType (0));
        writePosition = 0;
        waiting = 0;

        updateTargets();
        dryVolume.reset (sampleRate, 0.05);
        wetVolume.reset (sampleRate, 0.05);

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

    /** Audio thread: keeps the dry samples (before any processing of the block) until a wet
        block takes them; what does not fit beside the samples still waiting is dropped. */
    void pushDrySamples (juce::dsp::AudioBlock<const SampleType> dry) noexcept
    {
        if (chore::takeFlag (latencyChanged))
        {
            const int latency = std::min (wetLatency.load(), capacity);
            if (latency != appliedLatency)
            {
                delay = latency;
                appliedLatency = latency;
            }
        }

        const auto channels = std::min (dry.getNumChannels(), static_cast<size_t> (numChannels));
        const int pushed = std::min (static_cast<int> (dry.getNumSamples()), waitingRoom - waiting);
        if (pushed <= 0)
            return;
        for (size_t ch = 0; ch < channels; ++ch)
            qvdsp::ring::write (line (ch), ringSize, writePosition, dry.getChannelPointer (ch),
                                pushed);
        // A channel the block does not have holds silence.
        for (size_t ch = channels; ch < static_cast<size_t> (numChannels); ++ch)
        {
            const int first = std::min (pushed, ringSize - writePosition);
            std::fill_n (line (ch) + writePosition, first, SampleType (0));
            std::fill_n (line (ch), pushed - first, SampleType (0));
        }
        writePosition = qvdsp::ring::advance (writePosition, pushed, ringSize);
        waiting += pushed;
    }

    /** Audio thread: the wet proportion p, limited to 0 ... 1 (0 all dry, 1 all wet). */
    void setWetMixProportion (SampleType p) noexcept
    {
        // Written so that a NaN gives 0 (all dry) instead of reaching the gains.
        proportion = p > SampleType (0) ? std::min (p, SampleType (1)) : SampleType (0);
        updateTargets();
    }

    /** Audio thread: replaces the wet block by the mix with the delayed dry samples waiting, oldest
        first (samples beyond them have no dry signal and are only scaled). */
    void mixWetSamples (juce::dsp::AudioBlock<SampleType> wet) noexcept
    {
        const auto length = wet.getNumSamples();
        const auto wetChannels = wet.getNumChannels();
        const auto dryChannels = std::min (wetChannels, static_cast<size_t> (numChannels));
        const auto withDry = std::min (length, static_cast<size_t> (waiting));
        const int start = waitingStart();
        waiting -= static_cast<int> (withDry);

        if (wetVolume.isSmoothing() || dryVolume.isSmoothing())
        {
            mixGliding (wet, dryChannels, start, withDry);
            return;
        }

        const SampleType wetGain = wetVolume.getTargetValue();
        const SampleType dryGain = dryVolume.getTargetValue();
        if (dryGain == SampleType (0))
        {
            // Fully wet: nothing of the dry signal to read.
            if (wetGain != SampleType (1))
                wet.multiplyBy (wetGain);
            return;
        }

        forEachDryRange (start, withDry,
                         [&] (size_t offset, int from, size_t n)
                         {
                             for (size_t ch = 0; ch < dryChannels; ++ch)
                             {
                                 SampleType* out = wet.getChannelPointer (ch) + offset;
                                 const SampleType* in = line (ch) + from;
                                 // The products are rounded one by one, then added: the same
                                 // arithmetic as scaling both signals and adding them in separate
                                 // passes.
                                 for (size_t i = 0; i < n; ++i)
                                     out[i] = out[i] * wetGain + in[i] * dryGain;
                             }
                         });
        for (size_t ch = dryChannels; ch < wetChannels; ++ch)
            juce::FloatVectorOperations::multiply (wet.getChannelPointer (ch), wetGain, withDry);
        if (withDry < length)
            for (size_t ch = 0; ch < wetChannels; ++ch)
                juce::FloatVectorOperations::multiply (wet.getChannelPointer (ch) + withDry,
                                                       wetGain, length - withDry);
    }

    /** Audio thread: how many samples the dry line holds behind its newest one (the input of
        every processed block, silence before the first). */
    int getLineLength() const noexcept { return ringSize; }

    /** Audio thread: copies n dry samples of channel ch, starting back samples before the newest
        end of the line (n <= back <= getLineLength()). */
    template <typename Out>
    void readBack (size_t ch, int back, Out* out, int n) const noexcept
    {
        qvdsp::ring::readDelayed (line (ch), ringSize, writePosition, back, out, n);
    }

    /** Audio thread: the n dry samples of channel ch from back samples before the newest end, in
        place, or nullptr where they wrap around the end of the line. */
    const SampleType* viewBack (size_t ch, int back, int n) const noexcept
    {
        int start = writePosition - back;
        if (start < 0)
            start += ringSize;
        return start + n <= ringSize ? line (ch) + start : nullptr;
    }

private:
    void build (int maximumWetLatency)
    {
        capacity = std::max (0, maximumWetLatency);
        delay = 0;
    }

    void updateTargets() noexcept
    {
        dryVolume.setTargetValue (SampleType (1) - proportion);
        wetVolume.setTargetValue (proportion);
    }

    SampleType* line (size_t ch) noexcept
    {
        return ring.data() + ch * static_cast<size_t> (ringSize);
    }
    const SampleType* line (size_t ch) const noexcept
    {
        return ring.data() + ch * static_cast<size_t> (ringSize);
    }

    /** Where in the line the oldest waiting sample's delayed dry sample is. */
    int waitingStart() const noexcept
    {
        int start = writePosition - waiting - delay;
        while (start < 0)
            start += ringSize;
        return start;
    }

    /** Calls use (offset in the block, start in the line, n) for the one or two stretches of the
        line that hold count dry samples from start on. */
    template <typename Use>
    void forEachDryRange (int start, size_t count, Use&& use) noexcept
    {
        const auto first = std::min (count, static_cast<size_t> (ringSize - start));
        use (size_t (0), start, first);
        if (first < count)
            use (first, 0, count - first);
    }

    // The per-sample path of the framework's mixer while a gain glides: the wet block scaled
    // sample by sample, then the dry samples scaled and added.
    void mixGliding (juce::dsp::AudioBlock<SampleType> wet, size_t dryChannels, int start,
                     size_t withDry) noexcept
    {
        wet.multiplyBy (wetVolume);
        forEachDryRange (start, withDry,
                         [&] (size_t offset, int from, size_t n)
                         {
                             for (size_t i = 0; i < n; ++i)
                             {
                                 const SampleType gain = dryVolume.getNextValue();
                                 for (size_t ch = 0; ch < dryChannels; ++ch)
                                     wet.getChannelPointer (ch)[offset + i] +=
                                         line (ch)[static_cast<size_t> (from) + i] * gain;
                             }
                         });
    }

    int capacity = 0;
    SampleType proportion = SampleType (1);
    std::atomic<int> wetLatency{ 0 };
    std::atomic<bool> latencyChanged{ false };
    int appliedLatency = 0;

    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> dryVolume{ SampleType (0) },
        wetVolume{ SampleType (1) };
    double sampleRate = 44100.0;

    int numChannels = 0;
    int maximumBlock = 1;
    int delay = 0;

    // The dry line: the last ringSize dry samples of each channel, ringSize being room for the
    // samples that may wait and the longest delay behind them. The newest `waiting` samples have
    // not been mixed yet.
    int ringSize = 1;
    std::vector<SampleType> ring;
    int writePosition = 0, waiting = 0, waitingRoom = 0;
};
} // namespace qvdsp
