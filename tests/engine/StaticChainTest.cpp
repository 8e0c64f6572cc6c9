// Static bands that play one after another on both channels run as one cascade. Beside the same
// engine running every band on its own, the output is the same to the bit, over every type and
// slope, rows cut by other routings, bypassed and dynamic bands, glides that take a band out of the
// row and back, the parallel structure, zero latency and a burst of non-finite input.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace enginetest;

struct ChainCase
{
    const char* name;
    int types;        // 0: every band a peak; 1: the five types in turn
    int slopes;       // slope index of every band; -1: the six slopes in turn
    bool mixedRoutes; // bands 2 and 5 on other routings than stereo (left, mid)
    bool interrupt;   // band 3 bypassed and band 6 dynamic for a while
    bool parallel;    // the parallel filter structure
    bool zeroLatency;
    bool nonFinite; // a stretch of NaN and infinity in the input
    int hostBlock;
    unsigned dynamicBands; // bands whose dynamics are on from the start (bit b for band b)
    bool hq;               // "dyn_hq" of those bands
};

void PrintTo (const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

void setUpBands (Rig& rig, const ChainCase& c)
{
    const float freqs[]{ 40.0f, 120.0f, 350.0f, 900.0f, 2200.0f, 5000.0f, 9000.0f, 15000.0f };
    const int routes[]{ qvp::stereo, qvp::stereo, qvp::left,   qvp::stereo,
                        qvp::stereo, qvp::mid,    qvp::stereo, qvp::stereo };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const int type = c.types == 0 ? qvp::peak : int (b % 5);
        const int slope = c.slopes >= 0 ? c.slopes : int (b % 6);
        rig.staticBand (b, type, freqs[b], b % 2 == 0 ? 12.0f : -18.0f, 0.4f + 1.3f * float (b),
                        c.mixedRoutes ? routes[b] : qvp::stereo, slope);
        rig.setBand (b, "threshold", -40.0f);
        if ((c.dynamicBands >> b) & 1u)
            rig.setBand (b, "dynamic_on", 1.0f);
    }
    rig.set ("dyn_hq", c.hq ? 1.0f : 0.0f);
    rig.set ("filter_structure", c.parallel ? 1.0f : 0.0f);
    rig.set ("zero_latency", c.zeroLatency ? 1.0f : 0.0f);
}

/** Noise on all four channels with a tone under it; in the non-finite case 30 samples of NaN and
    infinity a quarter of the way in. */
Buffer input (const ChainCase& c, int n)
{
    auto signal = silence (4, n);
    addNoise (signal, 0.5, 11);
    for (int ch = 0; ch < 4; ++ch)
        addTone (signal, ch, 440.0, 48000.0, 0.3);
    if (c.nonFinite)
        for (int ch = 0; ch < 2; ++ch)
            for (int i = n / 4; i < n / 4 + 30; ++i)
                signal.setSample (ch, i,
                                  i % 2 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                             : std::numeric_limits<double>::infinity());
    return signal;
}

class StaticChain : public testing::TestWithParam<ChainCase>
{
};

TEST_P (StaticChain, SameOutputAsBandsRunOneByOne)
{
    const auto& c = GetParam();
    const int n = 48000;
    const auto signal = input (c, n);
    const int steps = 6, stepLength = n / steps;

    auto render = [&] (bool fusing)
    {
        Rig rig;
        qvp::ControllerTestHook (rig.processor.controller).fusesStaticBands = fusing;
        // The sample-by-sample form of a row of one section, to compare bit for bit (its
        // four-sample steps are compared within -120 dB in LoneBandTest).
        qvp::ControllerTestHook (rig.processor.controller).stepsLoneSections = false;
        setUpBands (rig, c);
        rig.prepare (48000.0, 512);
        Buffer output (2, n);
        for (int step = 0; step < steps; ++step)
        {
            // Changes between the pieces: gain, frequency and Q glides; a bypass and a band's
            // dynamics on and off again.
            if (step == 1)
            {
                rig.setBand (1, "gain", 6.0f);
                rig.setBand (4, "freq", 3100.0f);
                rig.setBand (7, "Q", 3.0f);
            }
            if (c.interrupt && step == 2)
            {
                rig.setBand (3, "bypass", 1.0f);
                rig.setBand (6, "dynamic_on", 1.0f);
            }
            if (c.interrupt && step == 4)
            {
                rig.setBand (3, "bypass", 0.0f);
                rig.setBand (6, "dynamic_on", 0.0f);
            }
            if (step == 3)
                rig.setBand (0, "gain", -3.0f);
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
    const auto fused = render (true);
    const auto differing = bitDifferences (reference, fused, n);
    EXPECT_EQ (differing.count, 0) << "first at sample " << differing.firstAt;
}

INSTANTIATE_TEST_SUITE_P (
    Engine, StaticChain,
    testing::Values (
        ChainCase{ "peaksAllSlopes", 0, -1, false, false, false, false, false, 512, 0u, true },
        ChainCase{ "peaks12", 0, 0, false, false, false, false, false, 512, 0u, true },
        ChainCase{ "typesAllSlopes", 1, -1, false, false, false, false, false, 512, 0u, true },
        ChainCase{ "types96", 1, 5, false, false, false, false, false, 300, 0u, true },
        ChainCase{ "mixedRoutes", 1, -1, true, false, false, false, false, 512, 0u, true },
        ChainCase{ "bypassAndDynamic", 0, -1, false, true, false, false, false, 512, 0u, true },
        ChainCase{ "parallel", 1, -1, false, true, true, false, false, 512, 0u, true },
        ChainCase{ "zeroLatency", 1, -1, true, true, false, true, false, 100, 0u, true },
        ChainCase{ "nonFinite", 0, -1, false, false, false, false, true, 512, 0u, true },
        // Dynamic bands in rows of two and three between static ones: a row's
        // detection filters run side by side before its main filters.
        ChainCase{ "dynamicRows", 1, -1, false, true, false, false, false, 512, 0xDBu, true },
        ChainCase{ "dynamicRowsPlain", 0, 0, true, false, false, true, false, 100, 0xFFu, false }),
    [] (const testing::TestParamInfo<ChainCase>& p) { return p.param.name; });
} // namespace
