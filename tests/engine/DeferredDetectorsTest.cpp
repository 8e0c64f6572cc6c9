// The detectors of skipped dynamic bands of the stereo group run once per host block, over every
// sub-block the block completed, instead of once per sub-block. Beside an engine that runs them
// sub-block by sub-block, every block leaves the same follower, RMS sum, gain and detection filter
// states in every band, and the output is the same, to the bit: with host blocks shorter and longer
// than a sub-block, a playing band between resting ones, automatic times, the side chain, the
// lookahead, a detection filter that glides, "effect_on" off, a NaN burst in the input, and after
// the bands play again.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using namespace enginetest;

struct DeferredCase
{
    const char* name;
    int blockSize;
    bool effectOff;  // "effect_on" off instead of the bands bypassed
    bool sideChain;  // detectors on the side chain
    float lookahead; // ms
    bool nanBurst;   // a NaN in the main input (and so in the detectors' copy of it)
    bool sideGlide;  // band 5's detection filter glides to another frequency half way
};

void PrintTo (const DeferredCase& c, std::ostream* os)
{
    *os << c.name;
}

/** Noise whose level jumps every 20 ms. */
Buffer movingNoise (int n, bool nanBurst)
{
    auto signal = silence (4, n);
    addNoise (signal, 1.0, 7);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < n; ++i)
            signal.getWritePointer (ch)[i] *= (i / 960) % 2 == 0 ? 0.7 : 0.003;
    if (nanBurst)
        signal.setSample (0, n / 3, std::numeric_limits<double>::quiet_NaN());
    return signal;
}

bool same (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

class DeferredDetectors : public testing::TestWithParam<DeferredCase>
{
};

TEST_P (DeferredDetectors, SameDynamicsAndOutputAsSubBlockBySubBlock)
{
    const auto& c = GetParam();
    const int offSamples = 24000, onSamples = 9600;
    const auto input = movingNoise (offSamples + onSamples, c.nanBurst);

    Rig rigs[2];
    for (int r = 0; r < 2; ++r)
    {
        auto& rig = rigs[r];
        qvp::ControllerTestHook (rig.processor.controller).batchesRestingDetectors = r == 1;
        const float freqs[]{ 80.0f, 200.0f, 500.0f, 1200.0f, 3000.0f, 6000.0f, 9000.0f, 14000.0f };
        for (size_t b = 0; b < qvp::kBandNum; ++b)
        {
            rig.staticBand (b, qvp::peak, freqs[b], 6.0f, 1.0f);
            // Band 3 plays, static, between the resting ones.
            rig.setBand (b, "dynamic_on", b == 3 ? 0.0f : 1.0f);
            rig.setBand (b, "side_freq", freqs[b]);
            rig.setBand (b, "threshold", -35.0f);
            rig.setBand (b, "dr_type", float (b % 2));
            rig.setBand (b, "attack", 3.0f);
            rig.setBand (b, "release", 80.0f);
            rig.setBand (b, "autoAttack", b == 2 ? 1.0f : 0.0f);
            rig.setBand (b, "autoRelease", b == 6 ? 1.0f : 0.0f);
            rig.setBand (b, "bypass", !c.effectOff && b != 3 ? 1.0f : 0.0f);
        }
        rig.set ("dyn_hq", 1.0f);
        rig.set ("side_chain", c.sideChain ? 1.0f : 0.0f);
        rig.set ("dyn_lookahead", c.lookahead);
        rig.set ("effect_on", c.effectOff ? 0.0f : 1.0f);
        rig.prepare (48000.0, 512);
    }

    auto block = [&] (int start, int n)
    {
        Buffer b (4, n);
        for (int ch = 0; ch < 4; ++ch)
            b.copyFrom (ch, 0, input, ch, start, n);
        return b;
    };

    int mismatches = 0;
    for (int start = 0; start < input.getNumSamples() && mismatches < 5;)
    {
        if (start >= offSamples / 2 && c.sideGlide)
            for (auto& rig : rigs)
                rig.setBand (5, "side_freq", 2500.0f);
        if (start >= offSamples)
            for (auto& rig : rigs)
            {
                for (size_t b = 0; b < qvp::kBandNum; ++b)
                    rig.setBand (b, "bypass", 0.0f);
                rig.set ("effect_on", 1.0f);
            }
        const int n = std::min (c.blockSize, input.getNumSamples() - start);
        const auto in = block (start, n);
        const auto reference = rigs[0].run (in, n);
        const auto output = rigs[1].run (in, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                if (!same (output.getSample (ch, i), reference.getSample (ch, i)))
                {
                    ADD_FAILURE() << "output differs at sample " << start + i;
                    ++mismatches;
                    ch = 2;
                    break;
                }
        for (size_t b = 0; b < qvp::kBandNum; ++b)
        {
            const auto& x = qvp::ControllerTestHook (rigs[0].processor.controller).bands[b];
            const auto& y = qvp::ControllerTestHook (rigs[1].processor.controller).bands[b];
            const auto& sx = x.sideFilter.sections[0];
            const auto& sy = y.sideFilter.sections[0];
            const bool equal = same (x.followerOut, y.followerOut) && same (x.rmsSum, y.rmsSum)
                               && same (x.mainFilter.currentGain, y.mainFilter.currentGain)
                               && same (sx.s1[0], sy.s1[0]) && same (sx.s1[1], sy.s1[1])
                               && same (sx.s2[0], sy.s2[0]) && same (sx.s2[1], sy.s2[1]);
            if (!equal)
            {
                ADD_FAILURE() << "band " << b << " differs after the block ending at " << start + n;
                ++mismatches;
            }
        }
        start += n;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Engine, DeferredDetectors,
    testing::Values (DeferredCase{ "bypassed512", 512, false, false, 10.0f, false, false },
                     DeferredCase{ "bypassed100", 100, false, false, 0.0f, false, true },
                     DeferredCase{ "bypassed37SideChain", 37, false, true, 0.0f, false, false },
                     DeferredCase{ "bypassedOneSample", 1, false, false, 10.0f, false, false },
                     DeferredCase{ "effectOff300", 300, true, false, 10.0f, false, true },
                     DeferredCase{ "effectOffNaN", 512, true, false, 0.0f, true, false },
                     DeferredCase{ "bypassedNaN100", 100, false, false, 10.0f, true, false }));
} // namespace
