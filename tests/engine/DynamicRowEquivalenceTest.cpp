// Dynamic bands without "dyn_hq" whose gains move every sub-block: the engine's fast form (a row's
// main sections in one cascade, its peak designs made together with polynomial series, the level
// through the natural logarithm) beside the form it replaced (each band on its own, the exact
// designer, log10), over every type, slopes of 12, 48 and 96 dB/oct, gains of +-24 dB, Q from 0.3
// to 10, noise and tones, host blocks of 512, 37 and 1 samples, zero latency on and off. The
// outputs stay within -120 dB of the signal's peak at every sample (so no click either), and the
// bands' gains end where the reference's do.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
using namespace enginetest;

struct RowCase
{
    const char* name;
    int types;  // -1: the five types in turn; else every band of that type
    int slopes; // -1: 12, 48 and 96 dB/oct in turn; else that slope index
    bool tones; // tones whose level jumps, else noise whose level jumps
    int hostBlock;
    bool zeroLatency;
};

void PrintTo (const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

Buffer rowInput (const RowCase& c, int n)
{
    auto signal = silence (4, n);
    if (c.tones)
        for (int ch = 0; ch < 4; ++ch)
        {
            addTone (signal, ch, 97.0, 48000.0, 0.4);
            addTone (signal, ch, 1234.0, 48000.0, 0.3);
            addTone (signal, ch, 7000.0, 48000.0, 0.2);
        }
    else
        addNoise (signal, 0.8, 3);
    // Loud and quiet in turn, so that every band's gain keeps moving.
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < n; ++i)
            signal.getWritePointer (ch)[i] *= (i / 700) % 3 == 0   ? 1.0
                                              : (i / 700) % 3 == 1 ? 0.02
                                                                   : 0.2;
    return signal;
}

void setUpRow (Rig& rig, const RowCase& c, bool reference)
{
    const float freqs[]{ 25.0f, 90.0f, 300.0f, 900.0f, 2500.0f, 6000.0f, 12000.0f, 21000.0f };
    const float qs[]{ 0.3f, 10.0f, 0.7f, 4.0f, 1.0f, 2.0f, 6.0f, 0.45f };
    const int slopes[]{ 0, 3, 5 };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const int type = c.types >= 0 ? c.types : int (b % 5);
        const int slope = c.slopes >= 0 ? c.slopes : slopes[b % 3];
        rig.staticBand (b, type, freqs[b], b % 2 == 0 ? 24.0f : -24.0f, qs[b], qvp::stereo, slope);
        rig.setBand (b, "dynamic_on", 1.0f);
        rig.setBand (b, "threshold", -45.0f + 3.0f * float (b));
        rig.setBand (b, "dr_type", float ((b / 2) % 2));
        rig.setBand (b, "attack", 2.0f);
        rig.setBand (b, "release", 30.0f);
        qvp::ControllerTestHook (rig.processor.controller).bands[b].usesLibraryMaths = reference;
    }
    qvp::ControllerTestHook (rig.processor.controller).fusesStaticBands = !reference;
    rig.set ("dyn_hq", 0.0f);
    rig.set ("zero_latency", c.zeroLatency ? 1.0f : 0.0f);
}

class DynamicRowEquivalence : public testing::TestWithParam<RowCase>
{
};

TEST_P (DynamicRowEquivalence, WithinMinus120dBOfTheExactForm)
{
    const auto& c = GetParam();
    const int n = c.hostBlock == 1 ? 12000 : 36000;
    const auto signal = rowInput (c, n);

    struct Render
    {
        Buffer out;
        std::array<double, qvp::kBandNum> gains{};
    };
    auto render = [&] (bool reference)
    {
        Rig rig;
        setUpRow (rig, c, reference);
        rig.prepare (48000.0, 512);
        Render r{ rig.run (signal, c.hostBlock), {} };
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            r.gains[b] =
                qvp::ControllerTestHook (rig.processor.controller).bands[b].mainFilter.currentGain;
        return r;
    };
    const auto exact = render (true);
    const auto fast = render (false);

    double peak = 0.0, largest = 0.0;
    int at = -1;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const double a = exact.out.getSample (ch, i);
            peak = std::max (peak, std::abs (a));
            const double d = std::abs (a - fast.out.getSample (ch, i));
            if (!(d <= largest))
            {
                largest = d;
                at = i;
            }
        }
    ASSERT_GT (peak, 0.1);
    std::printf ("[ largest  ] %g dB\n", dB (largest / peak));
    EXPECT_LE (largest, 1e-6 * peak) << dB (largest / peak) << " dB at sample " << at;
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        EXPECT_NEAR (fast.gains[b], exact.gains[b], 1e-9) << "band " << b;
    // The gains did move: the dynamics were at work.
    EXPECT_GT (std::abs (exact.gains[0] - 24.0), 1.0);
}

INSTANTIATE_TEST_SUITE_P (
    Engine, DynamicRowEquivalence,
    testing::Values (RowCase{ "peaks12Noise", qvp::peak, 0, false, 512, false },
                     RowCase{ "peaks12TonesOddBlocks", qvp::peak, 0, true, 37, false },
                     RowCase{ "peaksEverySlopeTones", qvp::peak, -1, true, 512, false },
                     RowCase{ "everyType12Noise", -1, 0, false, 512, false },
                     RowCase{ "everyTypeEverySlopeOddBlocks", -1, -1, false, 37, true },
                     RowCase{ "peaks12OneSampleBlocks", qvp::peak, 0, false, 1, true },
                     RowCase{ "everyType96ZeroLatency", -1, 5, true, 100, true }),
    [] (const testing::TestParamInfo<RowCase>& p) { return p.param.name; });
} // namespace
