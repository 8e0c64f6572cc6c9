// The latency the engine reports is the delay an impulse takes through it: the lookahead plus one
// 1 ms sub-block unless zero latency is on.
#include "EngineRig.h"

#include <gtest/gtest.h>

namespace
{
using namespace enginetest;

struct LatencyCase
{
    double fs;
    float lookaheadMs;
    bool zeroLatency;
    // For example, 44100 Hz with 10 ms gives 441 + trunc(44.1) = 485, and 96000 Hz with 20 ms
    // gives 1920 + 96 = 2016.
    int expected; // trunc(fs x lookahead) + (zero latency ? 0 : trunc(fs x 1 ms))
};

// Googletest calls this to print the case in failure messages.
void PrintTo (const LatencyCase& c, std::ostream* os)
{
    *os << c.fs << " Hz, " << c.lookaheadMs << " ms" << (c.zeroLatency ? ", zero latency" : "");
}

class Latency : public testing::TestWithParam<LatencyCase>
{
};

TEST_P (Latency, ReportedLatencyIsTheImpulseDelay)
{
    const auto& c = GetParam();
    Rig rig; // "Default": every band bypassed
    // These are set before `prepare`, so preparation already sees the lookahead and zero-latency
    // choice.
    rig.set ("dyn_lookahead", c.lookaheadMs);
    rig.set ("zero_latency", c.zeroLatency ? 1.0f : 0.0f);
    rig.prepare (c.fs, 256);
    EXPECT_EQ (rig.latency(), c.expected);

    // The impulse sits at 100 rather than 0. The right channel's -0.5 checks that each channel
    // keeps its own sign and scale, while the side-chain channels stay silent.
    constexpr int at = 100;
    auto input = silence (4, 4096);
    input.setSample (0, at, 1.0);
    input.setSample (1, at, -0.5);
    // 4096 samples exceed the largest expected delay, 2016, plus the impulse offset of 100.
    const auto output = rig.run (input, 256);

    EXPECT_EQ (peakIndex (output, 0) - at, c.expected);
    // Bypassed bands leave the impulse exactly as it was, only later.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const int from = i - c.expected;
            // Exact equality: every sample before the latency must be 0.0, and every later one the
            // input's sample exactly `expected` earlier.
            ASSERT_EQ (output.getSample (ch, i), from >= 0 ? input.getSample (ch, from) : 0.0)
                << "channel " << ch << " sample " << i;
        }
}

INSTANTIATE_TEST_SUITE_P (
    Engine, Latency,
    testing::Values (
        LatencyCase{ 44100.0, 0.0f, false, 44 }, LatencyCase{ 44100.0, 0.0f, true, 0 },
        LatencyCase{ 44100.0, 10.0f, false, 485 }, LatencyCase{ 44100.0, 10.0f, true, 441 },
        LatencyCase{ 44100.0, 20.0f, false, 926 }, LatencyCase{ 44100.0, 20.0f, true, 882 },
        LatencyCase{ 48000.0, 0.0f, false, 48 }, LatencyCase{ 48000.0, 0.0f, true, 0 },
        LatencyCase{ 48000.0, 10.0f, false, 528 }, LatencyCase{ 48000.0, 10.0f, true, 480 },
        LatencyCase{ 48000.0, 20.0f, false, 1008 }, LatencyCase{ 48000.0, 20.0f, true, 960 },
        LatencyCase{ 96000.0, 0.0f, false, 96 }, LatencyCase{ 96000.0, 0.0f, true, 0 },
        LatencyCase{ 96000.0, 10.0f, false, 1056 }, LatencyCase{ 96000.0, 10.0f, true, 960 },
        LatencyCase{ 96000.0, 20.0f, false, 2016 }, LatencyCase{ 96000.0, 20.0f, true, 1920 }),
    [] (const testing::TestParamInfo<LatencyCase>& p)
    {
        const auto& c = p.param;
        // This builds test names such as `fs44100_lookahead10_zeroLatency`.
        return "fs" + std::to_string (int (c.fs)) + "_lookahead"
               + std::to_string (int (c.lookaheadMs)) + (c.zeroLatency ? "_zeroLatency" : "");
    });

TEST (Latency, FollowsLookaheadAndZeroLatencyChangesAfterPreparation)
{
    Rig rig;
    rig.prepare (48000.0, 512);
    // 528 equals the 48 kHz, 10 ms, zero-latency-off case above.
    EXPECT_EQ (rig.latency(), 528);

    struct Step
    {
        const char* id;
        float value;
        int expected;
    };
    // The expectations are cumulative: zero latency on gives 480 (10 ms); lookahead 2.5 ms gives
    // 120; zero latency off adds 48 for 168; lookahead 0 leaves 48.
    for (const auto& step :
         { Step{ "zero_latency", 1.0f, 480 }, Step{ "dyn_lookahead", 2.5f, 120 },
           Step{ "zero_latency", 0.0f, 168 }, Step{ "dyn_lookahead", 0.0f, 48 } })
    {
        rig.set (step.id, step.value);
        // The report runs on the message thread.
        rig.settle();
        EXPECT_EQ (rig.latency(), step.expected) << step.id << " " << step.value;
    }
}
} // namespace
