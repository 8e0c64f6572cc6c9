// Solo: the band pass that plays what a band's filter shapes, tuned from the band, on the band's
// channels only.
#include "EngineRig.h"
#include "dsp/ControllerView.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace enginetest;

struct TuningCase
{
    const char* name;
    int type;
    float freq, q;
    bool detection; // the band's detection filter is soloed ("side_solo")
    double soloFreq, soloQ;
};

void PrintTo (const TuningCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoloTuning : public testing::TestWithParam<TuningCase>
{
};

TEST_P (SoloTuning, BandPassCoversWhatTheFilterShapes)
{
    const auto& c = GetParam();
    Rig rig;
    rig.staticBand (3, c.type, c.freq, 6.0f, c.q);
    rig.setBand (3, "side_freq", c.freq);
    rig.setBand (3, "side_Q", c.q);
    rig.prepare (48000.0, 512);
    rig.setBand (3, c.detection ? "side_solo" : "solo", 1.0f);
    rig.run (silence (4, 512), 512);

    const auto& solo = rig.processor.controller.view().soloFilter();
    EXPECT_NEAR (solo.freq.load(), c.soloFreq, c.soloFreq * 1e-5);
    EXPECT_NEAR (solo.q.load(), c.soloQ, c.soloQ * 1e-4);
}

// The centre is the geometric middle of 1 Hz and f (low shelf, high pass) or of f and half the
// sample rate (high shelf, low pass), the Q that of the octaves in between; both clamped.
INSTANTIATE_TEST_SUITE_P (
    Engine, SoloTuning,
    testing::Values (
        TuningCase{ "lowShelf100Hz", qvp::lowShelf, 100.0f, 0.707f, false, 10.0, 0.10101 },
        TuningCase{ "lowShelf1kHz", qvp::lowShelf, 1000.0f, 0.707f, false, 31.6228, 0.031654 },
        TuningCase{ "highShelf5kHz", qvp::highShelf, 5000.0f, 0.707f, false, 10954.45, 0.57655 },
        TuningCase{ "highPass10HzClamped", qvp::highPass, 10.0f, 0.707f, false, 10.0, 0.35136 },
        TuningCase{ "lowPass20kHzClamped", qvp::lowPass, 20000.0f, 0.707f, false, 20000.0, 5.4772 },
        TuningCase{ "peakKeepsItsOwn", qvp::peak, 15000.0f, 0.025f, false, 15000.0, 0.025 },
        TuningCase{ "detectionKeepsItsOwn", qvp::lowShelf, 3000.0f, 4.0f, true, 3000.0, 4.0 }),
    [] (const testing::TestParamInfo<TuningCase>& p) { return p.param.name; });

//==================================================================================================
constexpr double kSilent = -1000.0;

struct SoundCase
{
    const char* name;
    int lrType;
    bool detection;
    double freq;
    std::array<double, 4> amplitudes; // main left, main right, side-chain left, side-chain right
    double left, right;               // dB relative to 0.25, or kSilent
    bool withMidBand = false;         // another band works on the mid signal
};

void PrintTo (const SoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoloSound : public testing::TestWithParam<SoundCase>
{
};

TEST_P (SoloSound, PlaysTheBandPassOnTheBandsChannels)
{
    const auto& c = GetParam();
    Rig rig;
    // A peak at 1 kHz with Q 1: its band edges lie at 1 kHz / 1.618 and 1 kHz x 1.618.
    rig.staticBand (3, qvp::peak, 1000.0f, 6.0f, 1.0f, c.lrType);
    rig.setBand (3, "side_freq", 1000.0f);
    rig.setBand (3, "side_Q", 1.0f);
    rig.set ("side_chain", c.detection ? 1.0f : 0.0f);
    rig.setBand (3, c.detection ? "side_solo" : "solo", 1.0f);
    if (c.withMidBand)
        rig.staticBand (5, qvp::peak, 4000.0f, 3.0f, 1.0f, qvp::mid);
    rig.prepare (48000.0, 512);

    const int settle = 24000, window = 4800;
    auto input = silence (4, settle + window);
    for (int ch = 0; ch < 4; ++ch)
        if (c.amplitudes[size_t (ch)] != 0.0)
            addTone (input, ch, c.freq, 48000.0, c.amplitudes[size_t (ch)]);
    const auto output = rig.run (input, 512);

    const double expected[]{ c.left, c.right };
    for (int ch = 0; ch < 2; ++ch)
    {
        if (expected[ch] == kSilent)
            EXPECT_EQ (output.getMagnitude (ch, settle, window), 0.0) << "channel " << ch;
        else
            EXPECT_NEAR (dB (toneAmplitude (output, ch, c.freq, 48000.0, settle, window) / 0.25),
                         expected[ch], 0.05)
                << "channel " << ch;
    }
}

const double kEdge = std::exp (std::asinh (0.5)); // band edge ratio of Q 1

INSTANTIATE_TEST_SUITE_P (
    Engine, SoloSound,
    testing::Values (
        SoundCase{ "centre", qvp::stereo, false, 1000.0, { 0.25, 0.25, 0.0, 0.0 }, 0.0, 0.0 },
        SoundCase{
            "lowerEdge", qvp::stereo, false, 1000.0 / kEdge, { 0.25, 0.25, 0.0, 0.0 }, -3.0, -3.0 },
        SoundCase{
            "upperEdge", qvp::stereo, false, 1000.0 * kEdge, { 0.25, 0.25, 0.0, 0.0 }, -3.0, -3.0 },
        SoundCase{ "leftBand", qvp::left, false, 1000.0, { 0.25, 0.25, 0.0, 0.0 }, 0.0, kSilent },
        SoundCase{ "rightBand", qvp::right, false, 1000.0, { 0.25, 0.25, 0.0, 0.0 }, kSilent, 0.0 },
        SoundCase{ "sideBandOfMono",
                   qvp::side,
                   false,
                   1000.0,
                   { 0.25, 0.25, 0.0, 0.0 },
                   kSilent,
                   kSilent },
        // Side = (L - R)/2 = 0.25: the band pass of the side alone, rebuilt in anti-phase.
        SoundCase{
            "sideBandOfAntiphase", qvp::side, false, 1000.0, { 0.25, -0.25, 0.0, 0.0 }, 0.0, 0.0 },
        // The detection filter's solo plays the side chain's left channel.
        SoundCase{
            "detectionOfLeftBand", qvp::left, true, 1000.0, { 0.0, 0.0, 0.25, 0.1 }, 0.0, kSilent },
        // A band on the mid signal must not turn the side chain into mid and side.
        SoundCase{ "detectionWithAMidBandListed",
                   qvp::stereo,
                   true,
                   1000.0,
                   { 0.0, 0.0, 0.25, 0.0 },
                   0.0,
                   kSilent,
                   true }),
    [] (const testing::TestParamInfo<SoundCase>& p) { return p.param.name; });
} // namespace
