// The block-copy delays, the in-place sub-block adapter and the dry/wet stage against
// sample-by-sample references built on the framework's own DelayLine and DryWetMixer and against
// the adapter's two-FIFO form: random signals, random block sizes, random delay, latency and mix
// changes, and every output sample must match bit for bit.
#include "ReferenceFifo.h"
#include "dsp/delay/DelayRing.h"
#include "dsp/delay/SampleDelay.h"
#include "dsp/output/DryWetStage.h"
#include "processor/BypassDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

namespace
{
//==================================================================================================
// References: the sample-by-sample forms the block versions must reproduce.

/** A whole-sample lookahead delay on the framework's DelayLine, one push and one pop a sample. */
class ReferenceSampleDelay
{
public:
    // A negative maximum becomes 0, and the line is sized to the same value, so every later
    // request is clamped into 0 to maximumDelay and no delay past the line's end is ever set.
    void setMaximumDelayInSamples (int maximum)
    {
        maximumDelay = std::max (0, maximum);
        line.setMaximumDelayInSamples (maximumDelay);
    }

    // The changed flag makes the next process call apply the requested delay again, clamped
    // against the maximum, after each preparation.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        line.prepare (spec);
        numChannels = static_cast<int> (spec.numChannels);
        changed = true;
    }

    void setDelaySamples (int samples)
    {
        requested = samples;
        changed = true;
    }

    // A new delay takes effect only at the start of a block, so a setDelaySamples call between
    // blocks changes the whole next block and never part of one. Channels past the prepared count
    // pass through unchanged.
    void process (juce::dsp::AudioBlock<double> block)
    {
        if (changed)
        {
            changed = false;
            const int previous = current;
            current = std::clamp (requested, 0, maximumDelay);
            line.setDelay (static_cast<double> (current));
            // While the delay was 0, process returned before pushing anything, so the line still
            // holds samples from before. Resetting it on the step from 0 to a positive delay makes
            // the new delay start from silence instead of replaying that old audio.
            if (previous == 0 && current > 0)
                line.reset();
        }
        if (current == 0)
            return;
        const auto channels = std::min (block.getNumChannels(), static_cast<size_t> (numChannels));
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* x = block.getChannelPointer (ch);
            for (size_t i = 0; i < block.getNumSamples(); ++i)
            {
                // Each sample is pushed before the pop that replaces it, so with no interpolation
                // the popped value is the one pushed current samples earlier.
                line.pushSample (static_cast<int> (ch), x[i]);
                x[i] = line.popSample (static_cast<int> (ch));
            }
        }
    }

private:
    juce::dsp::DelayLine<double, juce::dsp::DelayLineInterpolationTypes::None> line;
    int maximumDelay = 0, numChannels = 0, requested = 0, current = 0;
    bool changed = false;
};

/** The global mix on the framework's DryWetMixer (linear rule, Thiran dry delay). */
class ReferenceDryWet
{
public:
    // The mixer exists from construction with room for 1024 samples of latency, so
    // setWetMixProportion and the other setters work even before prepare.
    ReferenceDryWet() { build (1024); }

    // A larger room rebuilds the mixer; a smaller one keeps the existing capacity, so the room
    // never shrinks. Setting applied to -1 forces the next dry push to pass the latency to the
    // freshly prepared mixer, even when the value is unchanged.
    void prepare (const juce::dsp::ProcessSpec& spec, int maximumLatency)
    {
        if (maximumLatency > capacity)
            build (maximumLatency);
        mixer->setWetMixProportion (proportion);
        mixer->prepare (spec);
        applied = -1;
        changed = true;
    }

    void setWetLatency (int samples)
    {
        latency = std::max (0, samples);
        changed = true;
    }

    // Latency changes are applied lazily, at the next dry push, and are clamped to the capacity.
    // For example, with capacity 100 and a requested latency of 120, the mixer gets 100.
    void pushDrySamples (juce::dsp::AudioBlock<const double> dry)
    {
        if (changed)
        {
            changed = false;
            const int l = std::min (latency, capacity);
            if (l != applied)
            {
                mixer->setWetLatency (static_cast<double> (l));
                applied = l;
            }
        }
        mixer->pushDrySamples (dry);
    }

    void setWetMixProportion (double p)
    {
        // A NaN fails p > 0.0, so NaN maps to 0, as does -2. The value 3 maps to 1.
        proportion = p > 0.0 ? std::min (p, 1.0) : 0.0;
        mixer->setWetMixProportion (proportion);
    }

    void mixWetSamples (juce::dsp::AudioBlock<double> wet) { mixer->mixWetSamples (wet); }

private:
    // Each rebuild creates a new mixer whose dry line holds capacity samples, applies the linear
    // rule, and reapplies the current proportion, so a rebuild during preparation keeps the mix.
    void build (int maximumLatency)
    {
        capacity = std::max (0, maximumLatency);
        mixer = std::make_unique<juce::dsp::DryWetMixer<double>> (capacity);
        mixer->setMixingRule (juce::dsp::DryWetMixingRule::linear);
        mixer->setWetMixProportion (proportion);
    }

    std::unique_ptr<juce::dsp::DryWetMixer<double>> mixer;
    int capacity = 0, latency = 0, applied = 0;
    double proportion = 1.0;
    bool changed = false;
};

/** The bypass ring written and read one sample at a time with a modulo. */
class ReferenceBypassDelay
{
public:
    // A ring of maxDelay + 1 samples is the smallest that still holds the sample written maxDelay
    // steps ago when the new one is written. The size is at least 1, and there are two channels.
    void prepare (int maxDelay)
    {
        ring.setSize (2, std::max (1, maxDelay + 1));
        ring.clear();
        position = 0;
    }

    // A negative delay only records the block into the ring and leaves the buffer as it came, the
    // push-only case. Any other delay is clamped to size - 1. Each sample is stored before the
    // read, so a delay of 0 returns the sample itself. For example, with size 5, w = 1 and delay
    // 3, the read index is (1 - 3 + 5) % 5 = 3, the slot written three samples earlier.
    template <typename Sample>
    void run (juce::AudioBuffer<Sample>& buffer, int numChannels, int delay)
    {
        const int size = ring.getNumSamples();
        if (delay >= 0)
            delay = juce::jlimit (0, size - 1, delay);
        const int channels =
            std::min ({ numChannels, buffer.getNumChannels(), ring.getNumChannels() });
        for (int ch = 0; ch < channels; ++ch)
        {
            double* store = ring.getWritePointer (ch);
            int w = position;
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // The ring is stored in double for both sample types, so float blocks are widened
                // on the way in and narrowed again on the way out.
                store[w] = double (buffer.getSample (ch, i));
                if (delay >= 0)
                    buffer.setSample (ch, i, Sample (store[(w - delay + size) % size]));
                w = (w + 1) % size;
            }
        }
        // The write position advances by the block length whatever the channel count, so a
        // one-channel block still moves both channels forward in time.
        position = (position + buffer.getNumSamples()) % size;
    }

private:
    juce::AudioBuffer<double> ring;
    int position = 0;
};

/** The sub-block adapter through an input and an output FIFO and a separate sub-block buffer. */
class ReferenceDelayRing
{
public:
    // A FifoBuffer created with size s holds at most s - 1 samples (see the FifoBuffer test), so
    // each FIFO holds k + hostMaximum samples. That is enough for up to k - 1 samples left waiting
    // plus one host-maximum piece.
    void prepare (const juce::dsp::ProcessSpec& spec, int subBlockSize)
    {
        hostMaximum = std::max (1, static_cast<int> (spec.maximumBlockSize));
        k = std::max (1, subBlockSize);
        const int channels = static_cast<int> (spec.numChannels);
        subBlockBuffer.setSize (channels, k);
        subBlockBuffer.clear();
        inputFifo.setSize (channels, k + hostMaximum + 1);
        outputFifo.setSize (channels, k + hostMaximum + 1);
        // Preloading k zeros from the cleared sub-block buffer makes the output lag the input by
        // exactly k samples. It also means a full piece can be read out from the very first block.
        // With k of 1 there is no preload and no added delay.
        if (k >= 2)
            writeFifo (outputFifo, subBlockBuffer, k);
    }

    // The block is taken in pieces of at most hostMaximum, the size the FIFOs were built for. Each
    // piece goes into the input FIFO, and every complete run of k samples is processed and queued
    // for output. The same piece is then overwritten with output samples.
    template <typename SubBlockProcessor>
    void process (juce::AudioBuffer<double>& buffer, int numSamples,
                  SubBlockProcessor&& processSubBlock)
    {
        juce::dsp::AudioBlock<double> whole (buffer);
        for (int offset = 0; offset < numSamples; offset += hostMaximum)
        {
            const int length = std::min (hostMaximum, numSamples - offset);
            auto part = whole.getSubBlock (size_t (offset), size_t (length));
            writeFifo (inputFifo, part, length);
            while (inputFifo.getNumReady() >= k)
            {
                readFifo (inputFifo, subBlockBuffer, k);
                processSubBlock (subBlockBuffer);
                writeFifo (outputFifo, subBlockBuffer, k);
            }
            // The piece is overwritten only with as many samples as the output FIFO has ready.
            readFifo (outputFifo, part, std::min (length, outputFifo.getNumReady()));
        }
    }

private:
    int hostMaximum = 1, k = 1;
    juce::AudioBuffer<double> subBlockBuffer;
    FifoBuffer<double> inputFifo{ 4, 1 }, outputFifo{ 4, 1 };
};

//==================================================================================================

template <typename Sample>
bool sameBits (Sample a, Sample b)
{
    // Comparing the raw bytes tells -0 from +0 and treats NaNs with equal bits as equal, which ==
    // does not.
    return std::memcmp (&a, &b, sizeof (Sample)) == 0;
}

/** Compares the first n samples of the given channels bit for bit; reports the first mismatch. */
template <typename Sample>
::testing::AssertionResult identical (const juce::AudioBuffer<Sample>& actual,
                                      const juce::AudioBuffer<Sample>& expected, int channels,
                                      int n)
{
    // The result is an AssertionResult, so a failure names the first differing channel and sample
    // and both values.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            if (!sameBits (actual.getSample (ch, i), expected.getSample (ch, i)))
                return ::testing::AssertionFailure()
                       << "channel " << ch << ", sample " << i << ": " << actual.getSample (ch, i)
                       << " instead of " << expected.getSample (ch, i);
    return ::testing::AssertionSuccess();
}

/** Compares values, a zero equal to a zero of either sign: the framework's dry line adds +0 to
    each dry sample, which turns -0 into +0; the stage leaves the sample as it came. */
template <typename Sample>
::testing::AssertionResult equalValues (const juce::AudioBuffer<Sample>& actual,
                                        const juce::AudioBuffer<Sample>& expected, int channels,
                                        int n)
{
    // != also treats any NaN as unequal to itself, unlike sameBits.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            if (actual.getSample (ch, i) != expected.getSample (ch, i))
                return ::testing::AssertionFailure()
                       << "channel " << ch << ", sample " << i << ": " << actual.getSample (ch, i)
                       << " instead of " << expected.getSample (ch, i);
    return ::testing::AssertionSuccess();
}

/** Noise; in some blocks with exact zeros of both signs mixed in, in some silence of both signs. */
struct Signal
{
    std::mt19937 random;

    explicit Signal (unsigned seed)
        : random (seed)
    {
    }

    int uniform (int low, int high)
    {
        // A new distribution is built on each call and includes both ends, so uniform (0, 9) draws
        // from ten values.
        return std::uniform_int_distribution<int> (low, high) (random);
    }

    double noise() { return std::uniform_real_distribution<double> (-1.0, 1.0) (random); }

    template <typename Sample>
    void fill (juce::AudioBuffer<Sample>& buffer, int n)
    {
        // The kind is drawn once per fill, so all channels of a block share it. Kind 0 (one block
        // in ten) is silence that alternates +0 and -0. Kinds 1 and 2 replace about one sample in
        // ten with a zero of random sign. The remaining kinds are plain noise.
        const int kind = uniform (0, 9);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < n; ++i)
            {
                double x = noise();
                if (kind == 0)
                    x = i % 2 == 0 ? 0.0 : -0.0;
                else if (kind < 3 && uniform (0, 9) == 0)
                    x = uniform (0, 1) == 0 ? 0.0 : -0.0;
                buffer.setSample (ch, i, Sample (x));
            }
    }
};
} // namespace

//==================================================================================================
TEST (BlockDelayEquivalence, SampleDelayMatchesTheSampleBySampleLine)
{
    for (const unsigned seed : { 1u, 2u, 3u })
    {
        Signal signal (seed);
        // The block and maximum delay are both random per seed; a maximum delay of 0 covers a line
        // with no room at all.
        const int maximumBlock = signal.uniform (1, 700);
        const int maximumDelay = signal.uniform (0, 1000);
        const juce::dsp::ProcessSpec spec{ 48000.0, static_cast<juce::uint32> (maximumBlock), 2 };

        SampleDelay<double> delay;
        ReferenceSampleDelay reference;
        delay.setMaximumDelayInSamples (maximumDelay);
        reference.setMaximumDelayInSamples (maximumDelay);
        delay.prepare (spec);
        reference.prepare (spec);

        // Three times the prepared maximum leaves room for the occasional longer block drawn
        // below.
        juce::AudioBuffer<double> a (2, 3 * maximumBlock), b (2, 3 * maximumBlock);
        for (int block = 0; block < 3000; ++block)
        {
            const int change = signal.uniform (0, 29);
            // Of the 30 outcomes, three set a new delay and one prepares both again, so the reset
            // and reapply paths are exercised mid-stream.
            if (change < 3)
            {
                // 0, inside the line and beyond it (clamped).
                const int samples = change == 0   ? 0
                                    : change == 1 ? signal.uniform (1, maximumDelay + 1)
                                                  : maximumDelay + signal.uniform (1, 50);
                // The reference gets the whole sample count directly, while the delay gets it as
                // seconds at 48 kHz with a tiny positive offset; both must then behave as the same
                // number of samples.
                delay.setDelay (samples / 48000.0 + 1.0e-9);
                reference.setDelaySamples (samples);
            }
            else if (change == 3)
            {
                delay.prepare (spec);
                reference.prepare (spec);
            }

            // Mostly blocks up to the prepared maximum, now and then a longer one; now and then
            // only the first channel.
            const int n = signal.uniform (0, 49) == 0 ? signal.uniform (1, 3 * maximumBlock)
                                                      : signal.uniform (1, maximumBlock);
            // About one block in twenty processes only channel 0.
            const size_t channels = signal.uniform (0, 19) == 0 ? 1 : 2;
            signal.fill (a, n);
            b.makeCopyOf (a);
            auto blockA = juce::dsp::AudioBlock<double> (a).getSubBlock (0, size_t (n));
            auto blockB = juce::dsp::AudioBlock<double> (b).getSubBlock (0, size_t (n));
            delay.process (blockA.getSubsetChannelBlock (0, channels));
            reference.process (blockB.getSubsetChannelBlock (0, channels));
            // Both channels are compared even when only one was processed, so the untouched
            // channel must also come out identical.
            ASSERT_TRUE (identical (a, b, 2, n)) << "seed " << seed << ", block " << block;
        }
    }
}

namespace
{
/** Runs the stage and the reference side by side; signalFor may plant special values. */
template <typename SpecialValue>
void runDryWet (unsigned seed, int blocks, SpecialValue specialFor)
{
    Signal signal (seed);
    const double fs = signal.uniform (0, 1) == 0 ? 44100.0 : 96000.0;
    const int maximumBlock = signal.uniform (1, 600);
    // Half the runs start with no latency room at all.
    int capacity = signal.uniform (0, 1) == 0 ? 0 : signal.uniform (1, 2100);
    const juce::dsp::ProcessSpec spec{ fs, static_cast<juce::uint32> (maximumBlock), 2 };

    qvdsp::DryWetStage<double> stage;
    ReferenceDryWet reference;
    stage.prepare (spec, capacity);
    reference.prepare (spec, capacity);

    juce::AudioBuffer<double> dry (2, maximumBlock), wetA (2, maximumBlock), wetB (2, maximumBlock);
    for (int block = 0; block < blocks; ++block)
    {
        const int change = signal.uniform (0, 39);
        if (change < 3)
        {
            // Draws reach up to 20 samples beyond the capacity, which both sides must clamp in the
            // same way.
            const int latency = change == 0 ? 0 : signal.uniform (1, capacity + 20);
            stage.setWetLatency (latency);
            reference.setWetLatency (latency);
        }
        else if (change == 3)
        {
            // Room asked for below the current one keeps it; above it grows.
            const int room = signal.uniform (0, capacity + 300);
            stage.prepare (spec, room);
            reference.prepare (spec, room);
            // The tracked capacity follows the room that was kept, so later latency draws stay
            // around it.
            capacity = std::max (capacity, room);
        }

        // Mix changes mostly between the ends, sometimes out of range, sometimes in mid-glide.
        if (signal.uniform (0, 59) == 0)
        {
            const double choices[]{
                0.0, 1.0, 0.5, 0.25, -2.0, 3.0, std::numeric_limits<double>::quiet_NaN()
            };
            // The choices include -2, 3 and NaN, which both sides must map into 0 to 1 in the same
            // way.
            const double p = choices[signal.uniform (0, 6)];
            stage.setWetMixProportion (p);
            reference.setWetMixProportion (p);
        }

        const int n = signal.uniform (1, maximumBlock);
        signal.fill (dry, n);
        signal.fill (wetA, n);
        // The hook runs after both buffers are filled and before the wet copy, so a special value
        // it plants reaches both sides.
        specialFor (block, dry, wetA, n);
        wetB.makeCopyOf (wetA);

        auto dryBlock = juce::dsp::AudioBlock<const double> (dry).getSubBlock (0, size_t (n));
        auto a = juce::dsp::AudioBlock<double> (wetA).getSubBlock (0, size_t (n));
        auto b = juce::dsp::AudioBlock<double> (wetB).getSubBlock (0, size_t (n));
        // About one block in ten is pushed and mixed in two halves, so any state the stage carries
        // across partial calls must line up with the mixer's.
        if (signal.uniform (0, 9) == 0 && n > 1)
        {
            // The dry block in two pushes, the wet one in two mixes.
            const auto half = size_t (n / 2);
            stage.pushDrySamples (dryBlock.getSubBlock (0, half));
            stage.pushDrySamples (dryBlock.getSubBlock (half));
            reference.pushDrySamples (dryBlock.getSubBlock (0, half));
            reference.pushDrySamples (dryBlock.getSubBlock (half));
            stage.mixWetSamples (a.getSubBlock (0, half));
            stage.mixWetSamples (a.getSubBlock (half));
            reference.mixWetSamples (b.getSubBlock (0, half));
            reference.mixWetSamples (b.getSubBlock (half));
        }
        else
        {
            stage.pushDrySamples (dryBlock);
            reference.pushDrySamples (dryBlock);
            stage.mixWetSamples (a);
            reference.mixWetSamples (b);
        }
        // Values are compared rather than bits, for the signed-zero reason given on equalValues.
        ASSERT_TRUE (equalValues (wetA, wetB, 2, n)) << "seed " << seed << ", block " << block;
    }
}
} // namespace

TEST (BlockDelayEquivalence, DryWetStageMatchesTheFrameworkMixer)
{
    for (const unsigned seed : { 11u, 12u, 13u, 14u, 15u, 16u })
        runDryWet (seed, 2000, [] (int, auto&, auto&, int) {});
}

TEST (BlockDelayEquivalence, DryWetStageForgetsAnInfinityOrNaNOnceItHasPassed)
{
    // The framework's dry line keeps a NaN in its feedback for good; the stage lets it pass.
    for (const double special :
         { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        for (const double p : { 1.0, 0.5 })
        {
            qvdsp::DryWetStage<double> stage;
            // A latency of 10 on 64-sample blocks means the special sample at block 100, sample 5
            // reaches the wet output within block 100 or 101.
            stage.prepare ({ 48000.0, 64, 2 }, 100);
            stage.setWetLatency (10);
            stage.setWetMixProportion (p);
            juce::AudioBuffer<double> dry (2, 64), wet (2, 64);
            bool recovered = false;
            for (int block = 0; block < 200; ++block)
            {
                dry.clear();
                wet.clear();
                if (block == 100)
                    dry.setSample (0, 5, special);
                stage.pushDrySamples (juce::dsp::AudioBlock<const double> (dry));
                stage.mixWetSamples (juce::dsp::AudioBlock<double> (wet));
                // recovered is overwritten on every block after 101, so its final value describes
                // block 199 only, the first and last samples of channel 0.
                if (block > 101)
                    recovered = std::isfinite (wet.getSample (0, 0))
                                && std::isfinite (wet.getSample (0, 63));
            }
            EXPECT_TRUE (recovered) << special << " at mix " << p;
        }
}

TEST (BlockDelayEquivalence, BypassDelayMatchesTheSampleBySampleRing)
{
    for (const unsigned seed : { 31u, 32u, 33u })
    {
        Signal signal (seed);
        // A maximum delay of 0 gives a one-sample ring.
        const int maxDelay = signal.uniform (0, 1500);
        BypassDelay delay;
        ReferenceBypassDelay reference;
        delay.prepare (maxDelay);
        reference.prepare (maxDelay);

        juce::AudioBuffer<double> a (2, 4096), b (2, 4096);
        juce::AudioBuffer<float> fa (2, 4096), fb (2, 4096);
        for (int block = 0; block < 1500; ++block)
        {
            const int n = signal.uniform (1, signal.uniform (0, 9) == 0 ? 4096 : 600);
            const int channels = signal.uniform (1, 2);
            const bool bypassed = signal.uniform (0, 2) == 0;
            // About one block in ten asks for 10 samples beyond the maximum, which must be
            // clamped.
            const int latency =
                signal.uniform (0, 9) == 0 ? maxDelay + 10 : signal.uniform (0, maxDelay);
            const bool inFloat = signal.uniform (0, 3) == 0;

            // The same block through the delay and the reference, in either precision.
            auto step = [&] (auto& storageA, auto& storageB)
            {
                signal.fill (storageA, n);
                using Buffer = std::remove_reference_t<decltype (storageA)>;
                // The views point into the storage's first two channels with only n samples, so
                // makeCopyOf and both processes see blocks of exactly n samples.
                Buffer viewA (storageA.getArrayOfWritePointers(), 2, n);
                Buffer viewB (storageB.getArrayOfWritePointers(), 2, n);
                viewB.makeCopyOf (viewA);
                // When not bypassed, push only records the block, matching the reference run with
                // delay -1.
                if (bypassed)
                    delay.process (viewA, channels, latency);
                else
                    delay.push (viewA, channels);
                reference.run (viewB, channels, bypassed ? latency : -1);
                return identical (viewA, viewB, 2, n);
            };
            // The generic lambda is instantiated for both float and double, so each precision goes
            // through the same delay and ring state.
            const bool same = inFloat ? step (fa, fb) : step (a, b);
            ASSERT_TRUE (same) << "seed " << seed << ", block " << block;
        }
    }
}

namespace
{
/** A stateful in-place sub-block process: a one-pole recursion per channel whose coefficient
    changes from sub-block to sub-block, so that order and placement both show in the output. */
struct SubBlockRecursion
{
    std::vector<double> state = std::vector<double> (4, 0.0);
    int count = 0;

    void operator() (juce::AudioBuffer<double>& sub)
    {
        // The coefficient cycles through 0.25, 0.375, 0.5, 0.625 and 0.75 with the call count. The
        // output therefore depends on which samples land in which sub-block, not only on their
        // order.
        const double a = 0.25 + 0.125 * (count++ % 5);
        for (int ch = 0; ch < sub.getNumChannels(); ++ch)
        {
            double* x = sub.getWritePointer (ch);
            auto& s = state[size_t (ch)];
            for (int i = 0; i < sub.getNumSamples(); ++i)
                x[i] = s = x[i] + a * s;
        }
    }
};
} // namespace

TEST (BlockDelayEquivalence, InPlaceAdapterMatchesTheTwoFifoForm)
{
    for (const unsigned seed : { 41u, 42u, 43u, 44u })
    {
        Signal signal (seed);
        // Seed 44 runs at 900 Hz; the other seeds run between 48 and 98 kHz.
        const double fs = seed == 44u ? 900.0 : 48000.0 + 1000.0 * signal.uniform (0, 50);
        const int hostMaximum = signal.uniform (1, 1200);
        const juce::dsp::ProcessSpec spec{ fs, juce::uint32 (hostMaximum), 4 };
        const int k = DelayRing<double>::subBlockSizeFor (fs);

        DelayRing<double> ring;
        ReferenceDelayRing reference;
        ring.setHostSpec (spec);
        ring.prepare (k);
        reference.prepare (spec, k);
        // Each side gets its own processor, so each keeps separate recursion state and call count.
        SubBlockRecursion processA, processB;

        juce::AudioBuffer<double> a (4, 3 * hostMaximum), b (4, 3 * hostMaximum);
        for (int block = 0; block < 1500; ++block)
        {
            const int n = signal.uniform (0, 29) == 0 ? signal.uniform (1, 3 * hostMaximum)
                                                      : signal.uniform (1, hostMaximum);
            signal.fill (a, n);
            b.makeCopyOf (a);
            ring.process (a, n, [&] (juce::AudioBuffer<double>& sub) { processA (sub); });
            reference.process (b, n, [&] (juce::AudioBuffer<double>& sub) { processB (sub); });
            ASSERT_TRUE (identical (a, b, 4, n)) << "seed " << seed << ", block " << block;
        }
        // Equal counts show both forms processed the same number of sub-blocks.
        EXPECT_EQ (processA.count, processB.count);
    }
}
