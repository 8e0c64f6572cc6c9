// With zero latency on, the bands run on the host's blocks cut into pieces of at most 1 ms; a
// dynamic band's RMS time, attack and release still take the same time whatever the host's block
// size, so its gain follows the same curve.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace enginetest;

// The largest host block is a multiple of every other size, so that all of them end a block at
// each of its ends: the gain is compared there.
constexpr int kLargest = 7 * 512;
constexpr int kZeroLatencyLength = 10 * kLargest; // about 750 ms

/** Band 3's gain (dB) at the end of every block of kLargest samples: a 1 kHz tone well above
    the threshold for the first 300 ms, then silence, in host blocks of blockSize. */
std::vector<double> gainCurve (int blockSize, bool zeroLatency)
{
    Rig rig;
    rig.staticBand (3, qvp::peak, 1000.0f, 0.0f, 0.707f);
    rig.setBand (3, "dynamic_on", 1.0f);
    rig.setBand (3, "threshold", -30.0f);
    rig.setBand (3, "knee_width", 0.0f);
    rig.setBand (3, "ratio", 4.0f);
    rig.setBand (3, "attack", 60.0f);
    rig.setBand (3, "release", 150.0f);
    rig.set ("dyn_rms", 30.0f);
    rig.set ("dyn_lookahead", 0.0f);
    rig.set ("zero_latency", zeroLatency ? 1.0f : 0.0f);
    rig.prepare (48000.0, kLargest);

    auto input = silence (4, kZeroLatencyLength);
    for (int ch = 0; ch < 2; ++ch)
        addTone (input, ch, 1000.0, 48000.0, 0.5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 14400; i < kZeroLatencyLength; ++i)
            input.setSample (ch, i, 0.0);

    std::vector<double> curve;
    const auto& filter = qvp::ControllerTestHook (rig.processor.controller).bands[3].mainFilter;
    rig.run (input, blockSize,
             [&] (int done)
             {
                 if (done % kLargest == 0)
                     curve.push_back (double (filter.currentGain));
             });
    return curve;
}

class ZeroLatencyTimes : public testing::TestWithParam<bool>
{
};

TEST_P (ZeroLatencyTimes, GainFollowsTheSameCurveAtEveryHostBlockSize)
{
    const bool zeroLatency = GetParam();
    const auto reference = gainCurve (kLargest, zeroLatency);
    ASSERT_EQ (reference.size(), size_t (kZeroLatencyLength / kLargest));
    // The tone moves the gain well away from 0 dB, and the silence brings it back part way.
    EXPECT_LT (reference[2], -10.0);
    EXPECT_GT (reference.back(), reference[3] + 3.0);

    for (const int blockSize : { 1, 7, 64, 512 })
    {
        const auto curve = gainCurve (blockSize, zeroLatency);
        ASSERT_EQ (curve.size(), reference.size());
        for (size_t k = 0; k < curve.size(); ++k)
            EXPECT_NEAR (curve[k], reference[k], 0.1)
                << "blocks of " << blockSize << ", " << (k + 1) * kLargest << " samples in";
    }
}

INSTANTIATE_TEST_SUITE_P (Engine, ZeroLatencyTimes, testing::Values (true, false),
                          [] (const testing::TestParamInfo<bool>& p)
                          { return p.param ? "zeroLatency" : "subBlocks"; });
} // namespace
