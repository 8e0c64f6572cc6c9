// A dynamic band through the whole engine: a loud tone at its frequency is ducked or raised by the
// compressor curve's reduction, a quiet one passes; with the side chain on the side-chain input
// drives it, in every bus layout.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace enginetest;

constexpr double kLoud = 0.5, kQuiet = 0.001;

/** Band 3 as a dynamic 1 kHz peak of static gain 0 dB that listens at 1 kHz: threshold -30 dB,
    ratio 4, the narrowest knee, the shortest times. */
void dynamicBand (Rig& rig, int direction)
{
    rig.setNA ("active03", 1.0f);
    rig.setBand (3, "bypass", 0.0f);
    rig.setBand (3, "dynamic_on", 1.0f);
    rig.setBand (3, "f_type", float (qvp::peak));
    rig.setBand (3, "freq", 1000.0f);
    rig.setBand (3, "gain", 0.0f);
    rig.setBand (3, "Q", 0.707f);
    rig.setBand (3, "side_freq", 1000.0f);
    rig.setBand (3, "side_Q", 0.707f);
    rig.setBand (3, "threshold", -30.0f);
    rig.setBand (3, "thresholdDelta", 0.0f);
    rig.setBand (3, "knee_width", 0.0f);
    rig.setBand (3, "ratio", 4.0f);
    rig.setBand (3, "attack", 5.0f);
    rig.setBand (3, "release", 50.0f);
    rig.setBand (3, "dr_type", float (direction));
}

/** The steady reduction, in dB, for a 1 kHz tone of amplitude a on both detection channels. The
    detection band pass passes it whole; the two channels' mean squares add up to a^2. Q 0.707
    sits in the middle of its range, where the Q link curve (entry 511: 0.1964) puts the
    threshold shift at the point 1 - 0.1964 of its range (-15 ... 0 dB in steps of 0.1): -2.9 dB.
    Above the knee the output level is T + (L - T) / R. */
double reductionFor (double amplitude)
{
    const double level = dB (amplitude);
    const double threshold = -30.0 - 2.9;
    const double ratio = 4.0;
    return level <= threshold ? 0.0 : (level - threshold) * (1.0 - 1.0 / ratio);
}

struct DirectionCase
{
    const char* name;
    int direction; // 0 DUCK, 1 BOOM
    bool sideChain;
    double main, side; // tone amplitudes on both channels of each input
    double expected;   // dB at 1 kHz
};

void PrintTo (const DirectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Direction : public testing::TestWithParam<DirectionCase>
{
};

TEST_P (Direction, LoudTonesMoveTheBandQuietOnesDoNot)
{
    const auto& c = GetParam();
    Rig rig;
    dynamicBand (rig, c.direction);
    rig.set ("side_chain", c.sideChain ? 1.0f : 0.0f);
    rig.prepare (48000.0, 512);
    const auto gains = toneGains (rig, 1000.0, { c.main, c.main, c.side, c.side }, c.main, 1.0);
    EXPECT_NEAR (dB (gains[0]), c.expected, 0.01);
    EXPECT_NEAR (dB (gains[1]), c.expected, 0.01);
}

const double kReduction = reductionFor (kLoud); // 20.16 dB

INSTANTIATE_TEST_SUITE_P (
    Engine, Direction,
    testing::Values (DirectionCase{ "duckLoud", 0, false, kLoud, 0.0, -kReduction },
                     DirectionCase{ "boomLoud", 1, false, kLoud, 0.0, kReduction },
                     DirectionCase{ "duckQuiet", 0, false, kQuiet, 0.0, 0.0 },
                     DirectionCase{ "boomQuiet", 1, false, kQuiet, 0.0, 0.0 },
                     // With the side chain on, the side-chain input drives the band.
                     DirectionCase{ "duckByLoudSideChain", 0, true, kQuiet, kLoud, -kReduction },
                     DirectionCase{ "boomByLoudSideChain", 1, true, kQuiet, kLoud, kReduction },
                     DirectionCase{ "loudMainQuietSideChain", 0, true, kLoud, kQuiet, 0.0 },
                     // With it off, the side-chain input is not heard.
                     DirectionCase{ "sideChainOff", 0, false, kQuiet, kLoud, 0.0 }),
    [] (const testing::TestParamInfo<DirectionCase>& p) { return p.param.name; });

//==================================================================================================
struct LayoutCase
{
    const char* name;
    Set main, side;
    bool sideChainOn;
    double expected; // dB at 1 kHz on every main channel
};

void PrintTo (const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class Layouts : public testing::TestWithParam<LayoutCase>
{
};

// Single precision, as most hosts send it: a quiet main tone and a loud side-chain tone.
TEST_P (Layouts, SideChainDrivesTheBandWhereThereIsOne)
{
    const auto& c = GetParam();
    Rig rig;
    dynamicBand (rig, 0);
    rig.set ("side_chain", c.sideChainOn ? 1.0f : 0.0f);
    rig.prepare (48000.0, 512, c.main, c.side);

    const int mainChannels = c.main.size(), channels = mainChannels + c.side.size();
    const int settle = 48000, window = 4800;
    auto tones = silence (channels, settle + window);
    for (int ch = 0; ch < channels; ++ch)
        addTone (tones, ch, 1000.0, 48000.0, ch < mainChannels ? kQuiet : kLoud);
    juce::AudioBuffer<float> input (channels, tones.getNumSamples());
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < tones.getNumSamples(); ++i)
            input.setSample (ch, i, float (tones.getSample (ch, i)));

    const auto output = rig.run (input, 512);
    for (int ch = 0; ch < mainChannels; ++ch)
    {
        const double amplitude = toneAmplitude (output, ch, 1000.0, 48000.0, settle, window);
        EXPECT_NEAR (dB (amplitude / kQuiet), c.expected, 0.01) << "channel " << ch;
    }
}

// A mono side chain feeds both detection channels, so every layout with a side chain hears the
// same level; without one the detectors hear the quiet main input.
INSTANTIATE_TEST_SUITE_P (
    Engine, Layouts,
    testing::Values (LayoutCase{ "stereoStereo", Set::stereo(), Set::stereo(), true, -kReduction },
                     LayoutCase{ "stereoMono", Set::stereo(), Set::mono(), true, -kReduction },
                     LayoutCase{ "stereoNone", Set::stereo(), Set::disabled(), true, 0.0 },
                     LayoutCase{ "monoStereo", Set::mono(), Set::stereo(), true, -kReduction },
                     LayoutCase{ "monoMono", Set::mono(), Set::mono(), true, -kReduction },
                     LayoutCase{ "monoNone", Set::mono(), Set::disabled(), true, 0.0 },
                     LayoutCase{ "stereoStereoSideChainOff", Set::stereo(), Set::stereo(), false,
                                 0.0 },
                     LayoutCase{ "monoMonoSideChainOff", Set::mono(), Set::mono(), false, 0.0 }),
    [] (const testing::TestParamInfo<LayoutCase>& p) { return p.param.name; });
} // namespace

// In the parallel structure a low-pass or high-pass band runs after the others, on their sum; its
// detector must hear the side chain as left and right whether or not a band works on Mid or Side.
TEST (DeferredBand, HearsTheSideChainAsLeftAndRightBesideAMidBand)
{
    std::array<double, 2> gains{};
    for (const bool withMidBand : { false, true })
    {
        Rig rig;
        dynamicBand (rig, 0);
        rig.setBand (3, "f_type", float (qvp::lowPass));
        // The type change switches the band's dynamics off; a host may switch them on again.
        rig.settle();
        rig.setBand (3, "dynamic_on", 1.0f);
        rig.set ("filter_structure", 1.0f);
        rig.set ("side_chain", 1.0f);
        if (withMidBand)
            rig.staticBand (5, qvp::peak, 4000.0f, 3.0f, 1.0f, qvp::mid);
        rig.prepare (48000.0, 512);
        auto input = silence (4, 24000);
        addTone (input, 2, 1000.0, 48000.0, kLoud); // the side chain's left channel only
        rig.run (input, 512);
        gains[withMidBand ? 1 : 0] =
            qvp::ControllerTestHook (rig.processor.controller).bands[3].mainFilter.currentGain;
    }
    EXPECT_LT (gains[0], -1.0);
    EXPECT_NEAR (gains[1], gains[0], 0.01);
}
