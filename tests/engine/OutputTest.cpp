// The engine's ends: effect off passes audio exactly, the mix, phase flip and output gain, and an
// output that does not depend on how the host cuts the signal into blocks.
#include "EngineRig.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace enginetest;

/** Every band un-bypassed and dynamic, of every type and routing except mid and side, with a low
    threshold so that a loud signal moves them. */
void busyBands (Rig& rig, bool withMidSide = false)
{
    const int types[]{ qvp::peak,     qvp::lowShelf, qvp::highShelf, qvp::lowPass,
                       qvp::highPass, qvp::peak,     qvp::peak,      qvp::highShelf };
    const int routes[]{ qvp::stereo,
                        qvp::left,
                        qvp::right,
                        qvp::stereo,
                        qvp::stereo,
                        qvp::left,
                        withMidSide ? qvp::mid : qvp::right,
                        withMidSide ? qvp::side : qvp::stereo };
    const float freqs[]{ 80.0f, 200.0f, 8000.0f, 15000.0f, 30.0f, 1000.0f, 3000.0f, 5000.0f };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        rig.staticBand (b, types[b], freqs[b], b % 2 == 0 ? 9.0f : -9.0f, 1.5f, routes[b],
                        int (b % 4));
        rig.setBand (b, "dynamic_on", 1.0f);
        rig.setBand (b, "threshold", -40.0f);
        rig.setBand (b, "dr_type", float (b % 2));
        rig.setBand (b, "attack", 5.0f);
        rig.setBand (b, "release", 50.0f);
    }
}

/** Noise whose level jumps every 30 ms, so that the detectors keep moving. */
Buffer outputMovingNoise (int n)
{
    auto signal = silence (4, n);
    addNoise (signal, 1.0, 3);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < n; ++i)
            signal.getWritePointer (ch)[i] *= (i / 1440) % 2 == 0 ? 0.8 : 0.01;
    return signal;
}

void expectDelayedCopy (const Buffer& output, const Buffer& input, int delay, double factor,
                        int from, double tolerance)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = std::max (from, delay); i < output.getNumSamples(); ++i)
        {
            const double expected = factor * input.getSample (ch, i - delay);
            if (tolerance == 0.0)
                ASSERT_EQ (output.getSample (ch, i), expected) << "channel " << ch << " at " << i;
            else
                ASSERT_NEAR (output.getSample (ch, i), expected, tolerance)
                    << "channel " << ch << " at " << i;
        }
}

TEST (Output, EffectOffPassesAudioExactlyDelayedByTheLatency)
{
    Rig rig;
    busyBands (rig);
    rig.set ("effect_on", 0.0f);
    rig.prepare (48000.0, 512);
    ASSERT_EQ (rig.latency(), 528);

    const auto input = outputMovingNoise (24000);
    const auto output = rig.run (input, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 528; ++i)
            ASSERT_EQ (output.getSample (ch, i), 0.0);
    expectDelayedCopy (output, input, 528, 1.0, 0, 0.0);
}

TEST (Output, MixZeroIsTheDryInputDelayedByTheLatency)
{
    // 96 kHz with 20 ms of lookahead: 2016 samples, which the dry path must wait as well.
    Rig rig;
    rig.staticBand (3, qvp::peak, 1000.0f, 12.0f, 0.707f);
    rig.set ("globalMix", 0.0f);
    rig.set ("dyn_lookahead", 20.0f);
    rig.prepare (96000.0, 512);
    ASSERT_EQ (rig.latency(), 2016);

    auto input = silence (4, 24000);
    addNoise (input, 0.5, 1);
    const auto output = rig.run (input, 512);
    // From the first sample: the mixer starts at the mix it was prepared with.
    expectDelayedCopy (output, input, 2016, 1.0, 0, 0.0);
}

struct StageCase
{
    const char* name;
    float mix;
    bool phaseFlip;
    float outputGainDB;
    double factor; // output / input, delayed by the latency
};

void PrintTo (const StageCase& c, std::ostream* os)
{
    *os << c.name;
}

class Stages : public testing::TestWithParam<StageCase>
{
};

TEST_P (Stages, FlipGainAndMixScaleTheSignal)
{
    const auto& c = GetParam();
    Rig rig; // "Default": every band bypassed, so the wet signal is the delayed input
    rig.set ("globalMix", c.mix);
    rig.set ("phase_flip", c.phaseFlip ? 1.0f : 0.0f);
    rig.set ("output_gain", c.outputGainDB);
    rig.prepare (48000.0, 512);

    auto input = silence (4, 48000 + 4800);
    addNoise (input, 0.5, 2);
    const auto output = rig.run (input, 512);
    // Set before preparation, the output gain and the mix apply from the first sample on.
    expectDelayedCopy (output, input, rig.latency(), c.factor, 0, 1e-12);
}

// The output gain belongs to the wet path: mix 0 is the dry input, whatever the gain and flip.
INSTANTIATE_TEST_SUITE_P (
    Engine, Stages,
    testing::Values (StageCase{ "plain", 1.0f, false, 0.0f, 1.0 },
                     StageCase{ "flip", 1.0f, true, 0.0f, -1.0 },
                     StageCase{ "minus6dB", 1.0f, false, -6.0f, std::pow (10.0, -6.0 / 20.0) },
                     StageCase{ "flipPlus6dB", 1.0f, true, 6.0f, -std::pow (10.0, 6.0 / 20.0) },
                     StageCase{ "halfMixFlipCancels", 0.5f, true, 0.0f, 0.0 },
                     StageCase{ "quarterMixFlip", 0.25f, true, 0.0f, 0.5 },
                     StageCase{ "dryIgnoresFlipAndGain", 0.0f, true, -6.0f, 1.0 }),
    [] (const testing::TestParamInfo<StageCase>& p) { return p.param.name; });

//==================================================================================================
struct BlockSizeCase
{
    const char* name;
    bool zeroLatency, dynamic;
};

void PrintTo (const BlockSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlockSizes : public testing::TestWithParam<BlockSizeCase>
{
};

TEST_P (BlockSizes, SameOutputWhateverTheHostBlockSize)
{
    const auto& c = GetParam();
    constexpr int n = 24000;
    const auto input = outputMovingNoise (n);

    auto render = [&] (int blockSize)
    {
        Rig rig;
        busyBands (rig, true);
        for (size_t b = 0; b < qvp::kBandNum; ++b)
            rig.setBand (b, "dynamic_on", c.dynamic ? 1.0f : 0.0f);
        rig.set ("output_gain", -3.0f);
        rig.set ("zero_latency", c.zeroLatency ? 1.0f : 0.0f);
        rig.prepare (48000.0, n);
        return rig.run (input, blockSize);
    };

    const auto reference = render (n);
    for (const int blockSize : { 1, 7, 64, 512 })
    {
        const auto output = render (blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (output.getSample (ch, i), reference.getSample (ch, i))
                    << "blocks of " << blockSize << ", channel " << ch << ", sample " << i;
    }
}

// With zero latency off the bands work in fixed 1 ms sub-blocks, so nothing of their work depends
// on where the host's blocks begin: the output is the same to the last bit. With zero latency on
// the bands run on the host's blocks cut into pieces of at most 1 ms; static filters do not care
// where a piece ends, but a dynamic band moves its gain at the end of the piece in which a 1 ms
// sub-block completes, so its output depends on the host's block size there (and is not compared;
// its gain curve does not, which ZeroLatencyTimesTest shows).
INSTANTIATE_TEST_SUITE_P (Engine, BlockSizes,
                          testing::Values (BlockSizeCase{ "dynamicSubBlocks", false, true },
                                           BlockSizeCase{ "staticSubBlocks", false, false },
                                           BlockSizeCase{ "staticZeroLatency", true, false }),
                          [] (const testing::TestParamInfo<BlockSizeCase>& p)
                          { return p.param.name; });
} // namespace
