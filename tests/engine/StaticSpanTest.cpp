// While every listed band is a static one of the stereo group that plays, the sub-blocks the
// adapter completes one after another run as one span. Beside the same engine handing them over one
// by one, the output is the same to the bit: one band (four-sample steps on and off) and eight,
// host blocks that complete many sub-blocks or few, a sub-block that is not a multiple of four
// samples, glides, a bypass and a band's dynamics that interrupt the spans, the output gain moving
// and a burst of non-finite input.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace enginetest;

struct SpanCase
{
    const char* name;
    int bands;      // bands 0 ... bands - 1 active, the others switched off
    bool steps;     // the lone section's four-sample steps
    double fs;      // 22050: sub-blocks of 22 samples
    int hostBlock;  // also the prepared maximum
    bool interrupt; // glides, a bypass, a band's dynamics and the output gain along the way
    bool nonFinite; // a stretch of NaN and infinity in the input
};

void PrintTo (const SpanCase& c, std::ostream* os)
{
    *os << c.name;
}

class StaticSpans : public testing::TestWithParam<SpanCase>
{
};

TEST_P (StaticSpans, SameOutputAsSubBlocksOneByOne)
{
    const auto& c = GetParam();
    const int n = int (c.fs);
    auto signal = silence (4, n);
    addNoise (signal, 0.5, 5);
    for (int ch = 0; ch < 4; ++ch)
        addTone (signal, ch, 330.0, c.fs, 0.3);
    if (c.nonFinite)
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 3 * n / 4; i < 3 * n / 4 + 25; ++i)
                signal.setSample (ch, i,
                                  i % 2 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                             : -std::numeric_limits<double>::infinity());
    const int steps = 6, stepLength = n / steps;

    auto render = [&] (bool spans)
    {
        Rig rig;
        qvp::ControllerTestHook (rig.processor.controller).spansStaticSubBlocks = spans;
        qvp::ControllerTestHook (rig.processor.controller).stepsLoneSections = c.steps;
        const float freqs[]{ 50.0f, 130.0f, 380.0f, 1000.0f, 2400.0f, 4800.0f, 7000.0f, 9500.0f };
        for (size_t b = 0; b < qvp::kBandNum; ++b)
        {
            rig.staticBand (b, int (b % 5), freqs[b], b % 2 == 0 ? 9.0f : -12.0f,
                            0.5f + 0.9f * float (b), qvp::stereo, int (b % 3));
            rig.setBand (b, "threshold", -40.0f);
            if (int (b) >= c.bands)
                rig.setNA (qvp::appendSuffix ("active", b), 0.0f);
        }
        rig.prepare (c.fs, c.hostBlock);
        Buffer output (2, steps * stepLength);
        for (int step = 0; step < steps; ++step)
        {
            if (c.interrupt && step == 1)
            {
                rig.setBand (0, "gain", 3.0f);
                rig.setBand (0, "freq", 90.0f);
                rig.set ("output_gain", -4.0f);
            }
            if (c.interrupt && step == 2)
            {
                rig.setBand (0, "bypass", 1.0f);
                rig.setBand (size_t (c.bands - 1), "dynamic_on", 1.0f);
            }
            if (c.interrupt && step == 3)
            {
                rig.setBand (0, "bypass", 0.0f);
                rig.setBand (size_t (c.bands - 1), "dynamic_on", 0.0f);
                rig.set ("output_gain", 0.0f);
            }
            if (c.interrupt && step == 4)
                rig.setBand (0, "Q", 4.0f);
            Buffer piece (4, stepLength);
            for (int ch = 0; ch < 4; ++ch)
                piece.copyFrom (ch, 0, signal, ch, step * stepLength, stepLength);
            const auto out = rig.run (piece, c.hostBlock);
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, step * stepLength, out, ch, 0, stepLength);
        }
        return output;
    };

    const auto reference = render (false);
    const auto spanned = render (true);
    const auto differing = bitDifferences (reference, spanned, reference.getNumSamples());
    EXPECT_EQ (differing.count, 0) << "first at sample " << differing.firstAt;
}

INSTANTIATE_TEST_SUITE_P (
    Engine, StaticSpans,
    testing::Values (SpanCase{ "oneBand", 1, true, 48000.0, 512, false, false },
                     SpanCase{ "oneBandSampleBySample", 1, false, 48000.0, 512, false, false },
                     SpanCase{ "oneBandOddSubBlocks", 1, true, 22050.0, 512, true, false },
                     SpanCase{ "oneBandShortBlocks", 1, true, 48000.0, 100, true, false },
                     SpanCase{ "oneBandNonFinite", 1, true, 22050.0, 1024, false, true },
                     SpanCase{ "eightBands", 8, true, 48000.0, 512, true, false },
                     SpanCase{ "threeBandsNonFinite", 3, true, 48000.0, 2048, false, true }),
    [] (const testing::TestParamInfo<SpanCase>& p) { return p.param.name; });
} // namespace
