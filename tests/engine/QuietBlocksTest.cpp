// Quiet blocks (no band, solo or output gain changes a sample, or the effect is off and every band
// is skipped) take their output from the dry line while the lookahead and the sub-block adapter
// skip their copies. Beside the same engine making every copy, the output is the same to the bit
// through a script that goes in and out of quiet stretches: bands switched active and inactive,
// the effect off and on again (the bands catching up), the lookahead moved, the output gain, the
// mix and phase flip, the side chain, a dynamic band and a mid/side band, in host blocks of 512,
// 37 and 1 samples.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quietblockstest
{
using namespace enginetest;

class QuietBlocks : public testing::TestWithParam<int>
{
};

/** Settings before piece `step` of the script. */
void change (Rig& rig, int step)
{
    switch (step)
    {
        case 1: // a band plays
            rig.staticBand (0, qvp::peak, 800.0f, 9.0f, 2.0f);
            break;
        case 2: // quiet again
            rig.setNA (qvp::appendSuffix ("active", 0), 0.0f);
            break;
        case 3: // the effect off with a static band listed: it is skipped and keeps the blocks
            rig.setNA (qvp::appendSuffix ("active", 0), 1.0f);
            rig.set ("effect_on", 0.0f);
            break;
        case 4: // on again: the band catches up and plays
            rig.set ("effect_on", 1.0f);
            break;
        case 5: // quiet without lookahead
            rig.setNA (qvp::appendSuffix ("active", 0), 0.0f);
            rig.set ("dyn_lookahead", 0.0f);
            break;
        case 6: // and with another lookahead; the output gain glides down
            rig.set ("dyn_lookahead", 3.0f);
            rig.set ("output_gain", -6.0f);
            break;
        case 7: // back to unity: quiet once the glide ends; half the mix, the phase flipped
            rig.set ("output_gain", 0.0f);
            rig.set ("globalMix", 0.5f);
            rig.set ("phase_flip", 1.0f);
            break;
        case 8: // the side chain on
            rig.set ("side_chain", 1.0f);
            break;
        case 9: // off again; the effect off with a dynamic band
            rig.set ("side_chain", 0.0f);
            rig.set ("effect_on", 0.0f);
            rig.setNA (qvp::appendSuffix ("active", 1), 1.0f);
            rig.setBand (1, "dynamic_on", 1.0f);
            rig.setBand (1, "threshold", -30.0f);
            break;
        case 10: // a static band on the mid channel instead, the effect still off
            rig.setNA (qvp::appendSuffix ("active", 1), 0.0f);
            rig.staticBand (2, qvp::lowShelf, 200.0f, -6.0f, 0.7f, qvp::mid);
            break;
        case 11: // every band inactive, the effect on
            rig.setNA (qvp::appendSuffix ("active", 2), 0.0f);
            rig.setNA (qvp::appendSuffix ("active", 0), 0.0f);
            rig.set ("effect_on", 1.0f);
            break;
        default:
            break;
    }
}

/** The script's output, in blocks of hostBlock samples. */
Buffer render (int hostBlock, bool skips, bool linesIntoAdapter)
{
    constexpr int steps = 12, stepLength = 4000;
    auto input = silence (4, steps * stepLength);
    addNoise (input, 0.5, 21);
    for (int ch = 0; ch < 4; ++ch)
        addTone (input, ch, 220.0 * (ch + 1), 48000.0, 0.3);

    Rig rig;
    qvp::ControllerTestHook (rig.processor.controller).skipsQuietCopies = skips;
    qvp::ControllerTestHook (rig.processor.controller).readsLineIntoAdapter = linesIntoAdapter;
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        rig.setNA (qvp::appendSuffix ("active", b), 0.0f);
    rig.prepare (48000.0, 512);
    Buffer output (2, steps * stepLength);
    for (int step = 0; step < steps; ++step)
    {
        change (rig, step);
        Buffer piece (4, stepLength);
        for (int ch = 0; ch < 4; ++ch)
            piece.copyFrom (ch, 0, input, ch, step * stepLength, stepLength);
        const auto out = rig.run (piece, hostBlock);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, step * stepLength, out, ch, 0, stepLength);
    }
    return output;
}

void expectSameBits (const Buffer& reference, const Buffer& skipping)
{
    constexpr int stepLength = 4000;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double a = reference.getSample (ch, i), b = skipping.getSample (ch, i);
            ASSERT_EQ (std::memcmp (&a, &b, sizeof (double)), 0)
                << "channel " << ch << ", sample " << i << " (piece " << i / stepLength
                << "): " << a << " instead of " << b;
        }
}

TEST_P (QuietBlocks, SameOutputAsWithEveryCopyMade)
{
    expectSameBits (render (GetParam(), false, false), render (GetParam(), true, true));
}

// While the lookahead's line is skipped in blocks that bands change, the adapter takes the delayed
// input straight from the dry line.
TEST_P (QuietBlocks, LineReadIntoTheAdapterAsThroughTheMainChannels)
{
    expectSameBits (render (GetParam(), true, false), render (GetParam(), true, true));
}

INSTANTIATE_TEST_SUITE_P (Engine, QuietBlocks, testing::Values (512, 37, 1));
} // namespace quietblockstest
