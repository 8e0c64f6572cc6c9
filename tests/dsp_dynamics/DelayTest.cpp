// Lookahead delay and the fixed-block adapter, measured on impulses and counting signals.
#include "ReferenceFifo.h"
#include "dsp/delay/DelayRing.h"
#include "dsp/delay/SampleDelay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Feeds a two-channel impulse at sample 0 through the delay in blocks and returns the index at
// which each channel's impulse comes out (-1 if it never does).
std::vector<int> impulseArrival (SampleDelay<double>& delay, int totalSamples, int blockSize)
{
    // Only the first block carries the impulse, 1.0 on channel 0 and -0.5 on channel 1. The loop
    // records the first non-zero index per channel, counted from the start of the stream.
    juce::AudioBuffer<double> block (2, blockSize);
    std::vector<int> arrival (2, -1);
    for (int offset = 0; offset < totalSamples; offset += blockSize)
    {
        block.clear();
        if (offset == 0)
        {
            block.setSample (0, 0, 1.0);
            block.setSample (1, 0, -0.5);
        }
        delay.process (block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (block.getSample (ch, i) != 0.0 && arrival[static_cast<size_t> (ch)] < 0)
                    arrival[static_cast<size_t> (ch)] = offset + i;
    }
    return arrival;
}

// The maximum is computed in float: at 48 kHz, 48000 × 0.02 = 960, plus 1 gives 961. At 44.1 kHz
// it gives 883.
void prepareLookahead (SampleDelay<double>& delay, double fs, int blockSize)
{
    // The engine sizes the line for the longest lookahead, 20 ms, plus one sample.
    delay.setMaximumDelayInSamples (static_cast<int> (static_cast<float> (fs) * (20.0f / 1000.0f))
                                    + 1);
    delay.prepare ({ fs, static_cast<juce::uint32> (blockSize), 2 });
}
} // namespace

struct DelayCase
{
    double fs;
    double seconds;
    int expectedSamples;
};

// gtest uses this overload to print each parameter in failure messages.
void PrintTo (const DelayCase& c, std::ostream* os)
{
    *os << c.seconds << " s at " << c.fs << " Hz";
}

class SampleDelayTest : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P (SampleDelayTest, ImpulseArrivesAfterTheSetDelay)
{
    const auto c = GetParam();
    SampleDelay<double> delay;
    prepareLookahead (delay, c.fs, 64);
    delay.setDelay (c.seconds);

    EXPECT_EQ (delay.getDelaySamples(), c.expectedSamples);
    const auto arrival = impulseArrival (delay, c.expectedSamples + 200, 64);
    EXPECT_EQ (arrival[0], c.expectedSamples);
    EXPECT_EQ (arrival[1], c.expectedSamples);
}

// 0.0123 × 44100 = 542.43, which gives 542. 0.05 × 48000 = 2400 is past the 961-sample line and is
// clamped to 961.
INSTANTIATE_TEST_SUITE_P (Lookahead, SampleDelayTest,
                          ::testing::Values (DelayCase{ 48000.0, 0.020, 960 },
                                             DelayCase{ 44100.0, 0.020, 882 },
                                             DelayCase{ 44100.0, 0.0123, 542 },
                                             DelayCase{ 48000.0, 0.010, 480 },
                                             DelayCase{ 96000.0, 0.001, 96 },
                                             // Beyond the line's 961 samples: clamped, not refused.
                                             DelayCase{ 48000.0, 0.050, 961 }));

TEST (SampleDelay, ZeroDelayLeavesTheBlockUntouched)
{
    SampleDelay<double> delay;
    prepareLookahead (delay, 48000.0, 32);
    delay.setDelay (0.0);

    juce::AudioBuffer<double> block (2, 32);
    for (int i = 0; i < 32; ++i)
    {
        block.setSample (0, i, i * 0.25);
        block.setSample (1, i, -i * 0.5);
    }
    juce::AudioBuffer<double> original (block);
    delay.process (block);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (block.getSample (ch, i), original.getSample (ch, i));
}

TEST (SampleDelay, DelaySetBeforePreparationIsConvertedAtThePreparedRate)
{
    SampleDelay<double> delay;
    // The delay is set in seconds before any rate is known; 0.010 s at the prepared 96 kHz must
    // give 960 samples.
    delay.setDelay (0.010);
    prepareLookahead (delay, 96000.0, 64);
    EXPECT_EQ (delay.getDelaySamples(), 960);
    EXPECT_EQ (impulseArrival (delay, 1200, 64)[0], 960);
}

TEST (SampleDelay, ANewDelayAfterZeroStartsFromSilenceNotOldAudio)
{
    SampleDelay<double> delay;
    prepareLookahead (delay, 48000.0, 16);
    delay.setDelay (10.0 / 48000.0);

    juce::AudioBuffer<double> block (2, 16);
    auto fill = [&block] (double v)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), v, 16);
    };

    fill (1.0);
    // Ones are pushed into the line under a 10-sample delay.
    delay.process (block); // the line now holds ones
    delay.setDelay (0.0);
    fill (2.0);
    delay.process (block);
    // After the zero-delay block, the first 10 output samples must be silence rather than the
    // stored ones, and samples 10 to 15 are the current block's threes.
    delay.setDelay (10.0 / 48000.0);
    fill (3.0);
    delay.process (block);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (block.getSample (0, i), 0.0) << "sample " << i;
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ (block.getSample (0, i), 3.0) << "sample " << i;
}

namespace
{
// A four-channel counting signal: channel c, absolute sample n holds (n + 1) + 100000 c.
double countingValue (int channel, long n)
{
    // The n + 1 keeps the first sample non-zero, so it cannot be mistaken for the leading zeros.
    // The 100000 per channel makes a swapped channel show up as a wrong value.
    return static_cast<double> (n + 1) + 100000.0 * channel;
}

// Runs total samples through the adapter in blocks of the given sizes (cycled) and checks that
// the output is the input delayed by exactly `delay` samples (zeros before).
void expectAdapterDelay (DelayRing<double>& ring, const std::vector<int>& blockSizes, long total,
                         int delay)
{
    const int k = ring.getSubBlockSize();
    juce::AudioBuffer<double> block (4, *std::max_element (blockSizes.begin(), blockSizes.end()));
    long n = 0;
    size_t sizeIndex = 0;
    int subBlocks = 0;
    bool wrongLength = false;

    // Block sizes are cycled, and the last block may run past total.
    while (n < total)
    {
        const int size = blockSizes[sizeIndex++ % blockSizes.size()];
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < size; ++i)
                block.setSample (ch, i, countingValue (ch, n + i));

        ring.process (block, size,
                      [&] (juce::AudioBuffer<double>& sub)
                      {
                          ++subBlocks;
                          wrongLength = wrongLength || sub.getNumSamples() != k;
                      });

        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < size; ++i)
            {
                // Samples before the delay has elapsed must be zero.
                const long source = n + i - delay;
                const double expected = source < 0 ? 0.0 : countingValue (ch, source);
                ASSERT_EQ (block.getSample (ch, i), expected)
                    << "channel " << ch << ", sample " << n + i << ", block size " << size;
            }
        n += size;
    }

    EXPECT_FALSE (wrongLength);
    // Each k input samples trigger exactly one sub-block call, whatever the block sizes; at 48
    // kHz, 3 × 4096 samples give 12288 / 48 = 256 calls.
    EXPECT_EQ (subBlocks, static_cast<int> (n / k));
}

void prepareRing (DelayRing<double>& ring, double fs, int hostMaximum)
{
    ring.setHostSpec ({ fs, static_cast<juce::uint32> (hostMaximum), 4 });
    ring.prepare (DelayRing<double>::subBlockSizeFor (fs));
}
} // namespace

class DelayRingBlockTest : public ::testing::TestWithParam<int>
{
};

TEST_P (DelayRingBlockTest, OutputIsInputDelayedByOneSubBlock)
{
    constexpr int hostMaximum = 4096;
    DelayRing<double> ring;
    prepareRing (ring, 48000.0, hostMaximum);
    // At 48 kHz a sub-block is 48 samples, and the fixed latency equals it.
    ASSERT_EQ (ring.getSubBlockSize(), 48);
    EXPECT_EQ (ring.getFixedLatency(), 48);
    expectAdapterDelay (ring, { GetParam() }, 3 * hostMaximum, 48);
}

INSTANTIATE_TEST_SUITE_P (HostBlocks, DelayRingBlockTest, ::testing::Values (1, 7, 64, 512, 4096));

TEST (DelayRing, MixedBlockSizesUpToTheMaximumKeepTheDelay)
{
    // After odd blocks up to k - 1 samples wait in the input FIFO; a full maximum block must
    // still fit behind them.
    DelayRing<double> ring;
    // At 44.1 kHz a sub-block is 44 samples.
    prepareRing (ring, 44100.0, 1000);
    ASSERT_EQ (ring.getSubBlockSize(), 44);
    expectAdapterDelay (ring, { 43, 1000, 1, 1000, 13, 997 }, 20000, 44);
}

TEST (DelayRing, SubBlocksBelowTwoSamplesAddNoDelay)
{
    DelayRing<double> ring;
    // At 1 kHz a sub-block is one sample, which adds no latency.
    prepareRing (ring, 1000.0, 256);
    ASSERT_EQ (ring.getSubBlockSize(), 1);
    EXPECT_EQ (ring.getFixedLatency(), 0);
    expectAdapterDelay (ring, { 7, 256 }, 2000, 0);
}

TEST (DelayRing, RatesBelowOneKilohertzKeepOneSampleSubBlocks)
{
    EXPECT_EQ (DelayRing<double>::subBlockSizeFor (500.0), 1);
    EXPECT_EQ (DelayRing<double>::subBlockSizeFor (0.0), 1);
    EXPECT_EQ (DelayRing<double>::subBlockSizeFor (44100.0), 44);
    EXPECT_EQ (DelayRing<double>::subBlockSizeFor (96000.0), 96);

    DelayRing<double> ring;
    prepareRing (ring, 500.0, 64);
    // A request of 0 is raised to one-sample sub-blocks.
    ring.prepare (0); // even a zero request keeps one sample
    ASSERT_EQ (ring.getSubBlockSize(), 1);
    expectAdapterDelay (ring, { 5, 64 }, 500, 0);
}

TEST (DelayRing, BlocksLongerThanTheHostMaximumAreTakenInPieces)
{
    DelayRing<double> ring;
    prepareRing (ring, 48000.0, 100);
    // Blocks of 333 exceed the 100-sample host maximum and must be split; 3330 samples make ten
    // such blocks.
    expectAdapterDelay (ring, { 333 }, 3330, 48);
}

TEST (DelayRing, PreparationStartsFromSilenceAgain)
{
    DelayRing<double> ring;
    prepareRing (ring, 48000.0, 256);
    juce::AudioBuffer<double> block (4, 256);
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), 1.0, 256);
    // This fills the ring with ones before the second prepare.
    ring.process (block, 256, [] (auto&) {});

    // After preparing again, the first 48 outputs must be zeros, not the ones processed before.
    ring.prepare (48);
    expectAdapterDelay (ring, { 64 }, 1024, 48);
}

TEST (FifoBuffer, KeepsWhatFitsAndDropsTheRest)
{
    FifoBuffer<double> fifo (1, 8); // holds at most 7
    juce::AudioBuffer<double> in (1, 10), out (1, 10);
    for (int i = 0; i < 10; ++i)
        in.setSample (0, i, i + 1.0);
    out.clear();

    // Only 7 of the 10 samples fit.
    EXPECT_EQ (writeFifo (fifo, in), 7);
    EXPECT_EQ (fifo.getNumReady(), 7);
    // Only 7 samples can be read; the rest of out keeps the zeros it was cleared to.
    EXPECT_EQ (readFifo (fifo, out, 10), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (out.getSample (0, i), i + 1.0);
    EXPECT_EQ (out.getSample (0, 7), 0.0);

    // Across the wrap point.
    EXPECT_EQ (writeFifo (fifo, in, 5), 5);
    EXPECT_EQ (readFifo (fifo, out, 5), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (out.getSample (0, i), i + 1.0);
}
