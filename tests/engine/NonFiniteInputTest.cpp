// One non-finite input sample (a glitching host or a broken plug-in before this one) passes
// through the engine and is gone: once it has crossed the latency, every band plays finite audio
// again, static or dynamic, in either filter structure.
#include "EngineRig.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace enginetest;

struct NonFiniteCase
{
    const char* name;
    int type;
    bool dynamic;
    int structure; // "filter_structure": 0 serial, 1 parallel
    double value;  // the one bad sample
};

void PrintTo (const NonFiniteCase& c, std::ostream* os)
{
    *os << c.name;
}

class NonFiniteInput : public testing::TestWithParam<NonFiniteCase>
{
};

constexpr int kLength = 48000, kBad = 10000;

TEST_P (NonFiniteInput, OutputIsFiniteAgainOnceTheSampleHasPassedTheLatency)
{
    const auto& c = GetParam();
    constexpr int block = 256;
    auto render = [&] (bool withBadSample, int& latency)
    {
        Rig rig;
        rig.staticBand (2, c.type, 1000.0f, 6.0f, 1.0f);
        if (c.dynamic)
        {
            rig.setBand (2, "dynamic_on", 1.0f);
            rig.setBand (2, "threshold", -40.0f);
        }
        rig.set ("filter_structure", float (c.structure));
        rig.prepare (48000.0, block);
        latency = rig.latency();

        auto input = silence (4, kLength);
        for (int ch = 0; ch < 2; ++ch)
            addTone (input, ch, 1000.0, 48000.0, 0.5);
        if (withBadSample)
            input.setSample (0, kBad, c.value);
        return rig.run (input, block);
    };
    int latency = 0;
    const auto output = render (true, latency);

    // Up to the bad sample the output is finite; from the end of the block in which the sample
    // leaves the latency it is finite again.
    const int clear = kBad + latency + block;
    ASSERT_LT (clear, kLength - block);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kLength; ++i)
        {
            if (i >= kBad && i < clear)
                continue;
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)))
                << "channel " << ch << " at " << i;
        }

    // And it is the band's sound again: the tone comes out as it does from a clean input.
    const auto reference = render (false, latency);
    const int window = 4800, start = kLength - window;
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR (dB (toneAmplitude (output, ch, 1000.0, 48000.0, start, window)
                         / toneAmplitude (reference, ch, 1000.0, 48000.0, start, window)),
                     0.0, 0.01)
            << "channel " << ch;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P (
    Engine, NonFiniteInput,
    testing::Values (NonFiniteCase{ "staticPeakSerial", qvp::peak, false, 0, kNaN },
                     NonFiniteCase{ "staticPeakParallel", qvp::peak, false, 1, kNaN },
                     NonFiniteCase{ "dynamicPeakSerial", qvp::peak, true, 0, kNaN },
                     NonFiniteCase{ "dynamicPeakParallel", qvp::peak, true, 1, kNaN },
                     NonFiniteCase{ "staticHighPassParallel", qvp::highPass, false, 1, kNaN },
                     NonFiniteCase{ "dynamicHighPassParallel", qvp::highPass, true, 1, kNaN },
                     NonFiniteCase{ "infinityStaticSerial", qvp::peak, false, 0, kInf },
                     NonFiniteCase{ "infinityDynamicParallel", qvp::peak, true, 1, -kInf }),
    [] (const testing::TestParamInfo<NonFiniteCase>& p) { return p.param.name; });
} // namespace
