// qvdsp::DryWetStage: the global dry/wet mix. It keeps the dry signal, delays it by the latency of
// the wet path and blends dry x (1 - p) + wet x p, both gains gliding linearly over 50 ms.
//
// It mixes like the framework's DryWetMixer with the linear rule and a whole-sample wet latency,
// with the dry samples delayed through a ring per channel (block copies) into a FIFO that
// mixWetSamples drains. The framework's dry line is a Thiran all-pass that for whole delays adds
// 0 x (next sample - last output) to each sample: for ordinary audio that changes nothing, but
// one infinity or NaN in the dry signal stays in its feedback for good and makes every later
// output NaN, even fully wet. The plain delay here lets such a sample pass and forgets it.
//
// Threads: prepare belongs to audio setup; setWetLatency may run on any thread (the latency
// report runs it on the message thread) and reaches the audio thread at its next pushDrySamples;
// pushDrySamples, setWetMixProportion and mixWetSamples run on the audio thread; a proportion set
// before prepare is where the gains start.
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

        ringSize = maximumBlock + capacity + 1;
        const auto channels = static_cast<size_t> (numChannels);
        ring.assign (static_cast<size_t> (ringSize) * channels, SampleType (0));
        writePositions.assign (channels, 0);

        fifo = juce::SingleThreadedAbstractFifo (juce::nextPowerOfTwo (maximumBlock));
        fifoSize = fifo.getSize();
        pending.assign (static_cast<size_t> (fifoSize) * channels, SampleType (0));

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

    /** Audio thread: keeps the dry samples (before any processing of the block). */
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
        int offset = 0;
        for (const auto& range : fifo.write (static_cast<int> (dry.getNumSamples())))
        {
            const int length = range.getLength();
            if (length == 0)
                continue;
            for (size_t ch = 0; ch < channels; ++ch)
                delayInto (ch, dry.getChannelPointer (ch) + offset,
                           pendingChannel (ch) + range.getStart(), length);
            offset += length;
        }
    }

    /** Audio thread: the wet proportion p, limited to 0 ... 1 (0 all dry, 1 all wet). */
    void setWetMixProportion (SampleType p) noexcept
    {
        // Written so that a NaN gives 0 (all dry) instead of reaching the gains.
        proportion = p > SampleType (0) ? std::min (p, SampleType (1)) : SampleType (0);
        updateTargets();
    }

    /** Audio thread: replaces the wet block by the mix with the delayed dry samples. */
    void mixWetSamples (juce::dsp::AudioBlock<SampleType> wet) noexcept
    {
        const auto length = wet.getNumSamples();
        const auto wetChannels = wet.getNumChannels();
        const auto dryChannels = std::min (wetChannels, static_cast<size_t> (numChannels));

        if (wetVolume.isSmoothing() || dryVolume.isSmoothing())
        {
            mixGliding (wet);
            return;
        }

        const SampleType wetGain = wetVolume.getTargetValue();
        const SampleType dryGain = dryVolume.getTargetValue();
        size_t offset = 0;
        for (const auto& range : fifo.read (static_cast<int> (length)))
        {
            const auto n = static_cast<size_t> (range.getLength());
            if (n == 0)
                continue;
            for (size_t ch = 0; ch < dryChannels; ++ch)
            {
                SampleType* out = wet.getChannelPointer (ch) + offset;
                const SampleType* in = pendingChannel (ch) + range.getStart();
                // The products are rounded one by one, then added: the same arithmetic as
                // scaling both signals and adding them in separate passes.
                for (size_t i = 0; i < n; ++i)
                    out[i] = out[i] * wetGain + in[i] * dryGain;
            }
            for (size_t ch = dryChannels; ch < wetChannels; ++ch)
                juce::FloatVectorOperations::multiply (wet.getChannelPointer (ch) + offset, wetGain,
                                                       n);
            offset += n;
        }
        // Samples the FIFO had no dry signal for are only scaled.
        if (offset < length)
            for (size_t ch = 0; ch < wetChannels; ++ch)
                juce::FloatVectorOperations::multiply (wet.getChannelPointer (ch) + offset, wetGain,
                                                       length - offset);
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

    SampleType* pendingChannel (size_t ch) noexcept
    {
        return pending.data() + ch * static_cast<size_t> (fifoSize);
    }

    // Delays n dry samples of one channel into the FIFO, in pieces the ring has room for.
    void delayInto (size_t ch, const SampleType* in, SampleType* out, int n) noexcept
    {
        for (int offset = 0; offset < n; offset += maximumBlock)
            delayPiece (ch, in + offset, out + offset, std::min (maximumBlock, n - offset));
    }

    void delayPiece (size_t ch, const SampleType* in, SampleType* out, int n) noexcept
    {
        SampleType* line = ring.data() + ch * static_cast<size_t> (ringSize);
        int& write = writePositions[ch];

        qvdsp::ring::write (line, ringSize, write, in, n);
        qvdsp::ring::readDelayed (line, ringSize, write, delay, out, n);
        write = qvdsp::ring::advance (write, n, ringSize);
    }

    // The per-sample path of the framework's mixer while a gain glides: the wet block scaled
    // sample by sample, then each FIFO range of dry samples scaled and added.
    void mixGliding (juce::dsp::AudioBlock<SampleType> wet) noexcept
    {
        wet.multiplyBy (wetVolume);
        const auto dryChannels = std::min (wet.getNumChannels(), static_cast<size_t> (numChannels));
        size_t offset = 0;
        for (const auto& range : fifo.read (static_cast<int> (wet.getNumSamples())))
        {
            const auto n = static_cast<size_t> (range.getLength());
            if (n == 0)
                continue;
            for (size_t i = 0; i < n; ++i)
            {
                const SampleType gain = dryVolume.getNextValue();
                for (size_t ch = 0; ch < dryChannels; ++ch)
                    pendingChannel (ch)[static_cast<size_t> (range.getStart()) + i] *= gain;
            }
            for (size_t ch = 0; ch < dryChannels; ++ch)
                juce::FloatVectorOperations::add (wet.getChannelPointer (ch) + offset,
                                                  pendingChannel (ch) + range.getStart(), n);
            offset += n;
        }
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

    // The dry line: the last ringSize dry samples of each channel.
    int ringSize = 1;
    std::vector<SampleType> ring;
    std::vector<int> writePositions;

    // Delayed dry samples waiting for their wet block.
    juce::SingleThreadedAbstractFifo fifo;
    int fifoSize = 0;
    std::vector<SampleType> pending;
};
} // namespace qvdsp
