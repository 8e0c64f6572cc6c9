// Global dry/wet mix: all wet at 1, the latency-aligned dry signal at 0.
#include "dsp/output/DryWetStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Adding the channel index to the phase makes the two channels differ, so a swapped or shared
// channel fails the comparison.
double dryValue (int ch, long n)
{
    return std::sin (0.01 * static_cast<double> (n) + ch);
}
// A different frequency and a 0.25 amplitude keep a wet sample from matching its dry counterpart
// by chance.
double wetValue (int ch, long n)
{
    return 0.25 * std::cos (0.07 * static_cast<double> (n) - ch);
}

// Runs dry and wet signals through the stage in blocks and checks every output sample against
// expected(ch, n).
template <typename Expected>
void expectMix (qvdsp::DryWetStage<double>& stage, int blockSize, long total, Expected expected)
{
    juce::AudioBuffer<double> dry (2, blockSize), wet (2, blockSize);
    // Samples come from the absolute index n + i, so the expected signal runs on across blocks.
    // When total is not a multiple of blockSize, the last block runs past it: 528 + 4096 = 4624
    // gives ten blocks of 512, ending at 5120.
    for (long n = 0; n < total; n += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                dry.setSample (ch, i, dryValue (ch, n + i));
                wet.setSample (ch, i, wetValue (ch, n + i));
            }
        // The dry block goes in first, and the wet buffer is then mixed in place and read back as
        // the output.
        stage.pushDrySamples (dry);
        stage.mixWetSamples (wet);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (wet.getSample (ch, i), expected (ch, n + i), 1e-12)
                    << "channel " << ch << ", sample " << n + i;
    }
}
} // namespace

TEST (DryWetStage, FullyWetPassesTheWetSignal)
{
    qvdsp::DryWetStage<double> stage;
    stage.setWetMixProportion (1.0);
    stage.prepare ({ 48000.0, 256, 2 }, 1024);
    // At full wet, the 528-sample latency must not show in the output at all.
    stage.setWetLatency (528);
    expectMix (stage, 256, 4096, [] (int ch, long n) { return wetValue (ch, n); });
}

struct DryCase
{
    double fs;
    int latency;
    int maximumLatency;
};

void PrintTo (const DryCase& c, std::ostream* os)
{
    *os << c.fs << " Hz, latency " << c.latency << " of " << c.maximumLatency;
}

class DryWetStageDryTest : public ::testing::TestWithParam<DryCase>
{
};

TEST_P (DryWetStageDryTest, FullyDryGivesTheDrySignalDelayedByTheWetLatency)
{
    const auto c = GetParam();
    qvdsp::DryWetStage<double> stage;
    stage.setWetMixProportion (0.0);
    stage.prepare ({ c.fs, 512, 2 }, c.maximumLatency);
    stage.setWetLatency (c.latency);
    expectMix (stage, 512, c.latency + 4096,
               [&c] (int ch, long n)
               { return n < c.latency ? 0.0 : dryValue (ch, n - c.latency); });
}

INSTANTIATE_TEST_SUITE_P (
    Latencies, DryWetStageDryTest,
    ::testing::Values (DryCase{ 48000.0, 0, 1024 }, DryCase{ 48000.0, 528, 1024 },
                       DryCase{ 44100.0, 485, 1024 },
                       // 96 kHz, 20 ms lookahead plus the 96-sample sub-block: beyond 1024.
                       DryCase{ 96000.0, 2016, 1921 + 96 }));

TEST (DryWetStage, ProportionIsLimitedToZeroToOne)
{
    qvdsp::DryWetStage<double> stage;
    // Above 1 is expected to act as fully wet. With no wet latency set, fully dry at -3 gives the
    // undelayed dry signal.
    stage.setWetMixProportion (7.0);
    stage.prepare ({ 48000.0, 64, 2 }, 1024);
    expectMix (stage, 64, 640, [] (int ch, long n) { return wetValue (ch, n); });

    qvdsp::DryWetStage<double> negative;
    negative.setWetMixProportion (-3.0);
    negative.prepare ({ 48000.0, 64, 2 }, 1024);
    expectMix (negative, 64, 640, [] (int ch, long n) { return dryValue (ch, n); });
}
