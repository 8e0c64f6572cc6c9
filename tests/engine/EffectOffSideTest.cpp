// With "effect_on" off and no band to run, the engine leaves the side channels of its sub-blocks
// empty; the samples still waiting for the next sub-block when the effect comes back on must carry
// their side signal all the same, or the first detection of a band that starts then hears old
// audio. The same holds while the effect plays with no band listed at all, or with static bands
// that play. Beside an engine that always fills them, the output is the same to the bit.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace enginetest;

enum class Idle
{
    effectOff,
    noBand,
    staticBand // band 0 plays, static
};

/** Idle as given, then band 0 starts as a dynamic band with the effect on: the output with the
    side channels left empty while idle and with them always filled. */
void expectTheSameStart (Idle idle)
{
    const int n = 48000, off = 19000, host = 500; // host blocks that cut sub-blocks in two
    auto input = silence (4, n);
    addNoise (input, 0.5, 3);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch)
            input.getWritePointer (ch)[i] *= (i / 700) % 2 == 0 ? 1.0 : 0.02;

    auto render = [&] (bool skipping)
    {
        Rig rig;
        qvp::ControllerTestHook (rig.processor.controller).skipsUnheardBands = skipping;
        // A new instance's bands are dynamic: every band is switched inactive first.
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            rig.setNA (qvp::appendSuffix ("active", b), 0.0f);
        rig.staticBand (0, qvp::peak, 1000.0f, 0.0f, 1.0f);
        rig.setNA (qvp::appendSuffix ("active", 0), idle == Idle::staticBand ? 1.0f : 0.0f);
        if (idle == Idle::staticBand)
            rig.setBand (0, "dynamic_on", 0.0f);
        rig.setBand (0, "threshold", -50.0f);
        rig.setBand (0, "attack", 1.0f);
        rig.setBand (0, "release", 5.0f);
        rig.set ("effect_on", idle == Idle::effectOff ? 0.0f : 1.0f);
        rig.prepare (48000.0, 512);
        auto piece = [&] (int start, int length)
        {
            Buffer b (4, length);
            for (int ch = 0; ch < 4; ++ch)
                b.copyFrom (ch, 0, input, ch, start, length);
            return b;
        };
        Buffer output (2, n);
        auto first = rig.run (piece (0, off), host);
        rig.setNA (qvp::appendSuffix ("active", 0), 1.0f);
        rig.setBand (0, "dynamic_on", 1.0f);
        rig.set ("effect_on", 1.0f);
        auto second = rig.run (piece (off, n - off), host);
        for (int ch = 0; ch < 2; ++ch)
        {
            output.copyFrom (ch, 0, first, ch, 0, off);
            output.copyFrom (ch, off, second, ch, 0, n - off);
        }
        return output;
    };

    const auto reference = render (false);
    const auto output = render (true);
    int differing = 0;
    for (int ch = 0; ch < 2; ++ch)
        differing += std::memcmp (reference.getReadPointer (ch), output.getReadPointer (ch),
                                  sizeof (double) * size_t (n))
                     != 0;
    EXPECT_EQ (differing, 0);
}

TEST (EffectOffSide, ABandThatStartsWithTheEffectHearsTheRightSideSignal)
{
    expectTheSameStart (Idle::effectOff);
}

TEST (EffectOffSide, ABandThatStartsAfterNoBandWasListedHearsTheRightSideSignal)
{
    expectTheSameStart (Idle::noBand);
}

TEST (EffectOffSide, ABandWhoseDynamicsComeOnAfterItPlayedStaticHearsTheRightSideSignal)
{
    expectTheSameStart (Idle::staticBand);
}
} // namespace
