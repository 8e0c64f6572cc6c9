// What static bands do to tones through the whole engine: a peak band against its analog
// prototype, the channels each routing touches, and the serial and parallel structures.
#include "EngineRig.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using namespace enginetest;

/** |H(jW)| of the peak prototype (s^2 + sqrt(G)/Q w0 s + w0^2) / (s^2 + w0/(Q sqrt(G)) s + w0^2).
 */
double peakPrototypeDB (double f, double f0, double gainDB, double q)
{
    const double G = std::pow (10.0, gainDB / 20.0);
    const std::complex<double> s (0.0, 2.0 * kPi * f);
    const double w0 = 2.0 * kPi * f0;
    const auto h = (s * s + std::sqrt (G) / q * w0 * s + w0 * w0)
                   / (s * s + w0 / (q * std::sqrt (G)) * s + w0 * w0);
    return dB (std::abs (h));
}

struct PeakCase
{
    double fs, f0;
    float gainDB, q;
};

void PrintTo (const PeakCase& c, std::ostream* os)
{
    *os << c.f0 << " Hz, " << c.gainDB << " dB, Q " << c.q << " at " << c.fs << " Hz";
}

class StaticPeak : public testing::TestWithParam<PeakCase>
{
};

TEST_P (StaticPeak, FollowsTheAnalogPrototype)
{
    const auto& c = GetParam();
    // Far below Nyquist the matched design follows the prototype within a few hundredths of a dB.
    for (const double ratio : { 0.125, 0.25, 0.5, 0.8, 1.0, 1.25, 2.0, 4.0, 8.0 })
    {
        const double f = c.f0 * ratio;
        if (f > c.fs / 8.0)
            continue;
        Rig rig;
        rig.staticBand (3, qvp::peak, float (c.f0), c.gainDB, c.q);
        rig.prepare (c.fs, 512);
        const auto gains = toneGains (rig, f, { 0.25, 0.25, 0.0, 0.0 }, 0.25);
        const double expected = peakPrototypeDB (f, c.f0, double (c.gainDB), double (c.q));
        EXPECT_NEAR (dB (gains[0]), expected, 0.03) << f << " Hz";
        EXPECT_NEAR (dB (gains[1]), expected, 0.03) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Engine, StaticPeak,
                          testing::Values (PeakCase{ 48000.0, 1000.0, 12.0f, 0.707f },
                                           PeakCase{ 44100.0, 250.0, -9.0f, 2.0f },
                                           PeakCase{ 96000.0, 5000.0, 6.0f, 0.5f }),
                          [] (const testing::TestParamInfo<PeakCase>& p)
                          { return "fs" + std::to_string (int (p.param.fs)); });

//==================================================================================================
constexpr double kUntouched = 1000.0; // the channel leaves exactly as it came, only later

struct RoutingCase
{
    const char* name;
    int lrType;
    double left, right; // input tone amplitudes
    double gainLeft, gainRight;
};

void PrintTo (const RoutingCase& c, std::ostream* os)
{
    *os << c.name;
}

class Routing : public testing::TestWithParam<RoutingCase>
{
};

TEST_P (Routing, ABandChangesOnlyItsChannels)
{
    const auto& c = GetParam();
    Rig rig;
    rig.staticBand (3, qvp::peak, 1000.0f, 12.0f, 0.707f, c.lrType);
    rig.prepare (48000.0, 512);
    const int latency = rig.latency();

    const int settle = 24000, window = 4800;
    auto input = silence (4, settle + window);
    addTone (input, 0, 1000.0, 48000.0, c.left);
    addTone (input, 1, 1000.0, 48000.0, c.right);
    const auto output = rig.run (input, 512);

    const double expected[]{ c.gainLeft, c.gainRight };
    const double amplitudes[]{ std::abs (c.left), std::abs (c.right) };
    for (int ch = 0; ch < 2; ++ch)
    {
        if (expected[ch] == kUntouched)
        {
            for (int i = latency; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i - latency))
                    << "channel " << ch << " sample " << i;
        }
        else
        {
            const double gain = toneAmplitude (output, ch, 1000.0, 48000.0, settle, window);
            EXPECT_NEAR (dB (gain / amplitudes[ch]), expected[ch], 0.02) << "channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Engine, Routing,
    testing::Values (RoutingCase{ "stereo", qvp::stereo, 0.25, 0.25, 12.0, 12.0 },
                     RoutingCase{ "left", qvp::left, 0.25, 0.25, 12.0, kUntouched },
                     RoutingCase{ "right", qvp::right, 0.25, 0.25, kUntouched, 12.0 },
                     RoutingCase{ "midOfMono", qvp::mid, 0.25, 0.25, 12.0, 12.0 },
                     RoutingCase{ "midOfAntiphase", qvp::mid, 0.25, -0.25, kUntouched, kUntouched },
                     RoutingCase{ "sideOfMono", qvp::side, 0.25, 0.25, kUntouched, kUntouched },
                     RoutingCase{ "sideOfAntiphase", qvp::side, 0.25, -0.25, 12.0, 12.0 }),
    [] (const testing::TestParamInfo<RoutingCase>& p) { return p.param.name; });

//==================================================================================================
struct BandSetting
{
    size_t band;
    int type;
    int lrType;
    bool bypassed;
};

struct StructureCase
{
    const char* name;
    int structure;
    std::vector<BandSetting> bands; // peaks of +6 dB, passes with Q 0.707, all at 1 kHz
    double left, right;             // expected output at 1 kHz, dB, for a mono 1 kHz tone
};

const double kG = std::pow (10.0, 6.0 / 20.0); // a +6 dB peak at its centre
const double kPassAtCentre = dB (0.707);       // a second-order high pass has magnitude Q at w0

// Serial, stereo then left then mid: L = R = G x; then L = G^2 x; mid M = G (G + 1)/2 x and side
// S = G (G - 1)/2 x; the mid band makes M' = G M; back to left/right: M' + S and M' - S.
const double kSerialLeft = dB (kG * (kG * (kG + 1.0) + (kG - 1.0)) / 2.0);
const double kSerialRight = dB (kG * (kG * (kG + 1.0) - (kG - 1.0)) / 2.0);

void PrintTo (const StructureCase& c, std::ostream* os)
{
    *os << c.name;
}

class Structures : public testing::TestWithParam<StructureCase>
{
};

TEST_P (Structures, BandsCombineAsTheStructureSays)
{
    const auto& c = GetParam();
    Rig rig;
    rig.set ("filter_structure", float (c.structure));
    for (const auto& b : c.bands)
    {
        rig.staticBand (b.band, b.type, 1000.0f, b.type == qvp::peak ? 6.0f : 0.0f, 0.707f,
                        b.lrType);
        rig.setBand (b.band, "bypass", b.bypassed ? 1.0f : 0.0f);
    }
    rig.prepare (48000.0, 512);
    const auto gains = toneGains (rig, 1000.0, { 0.1, 0.1, 0.0, 0.0 }, 0.1);
    EXPECT_NEAR (dB (gains[0]), c.left, 0.02);
    EXPECT_NEAR (dB (gains[1]), c.right, 0.02);
}

INSTANTIATE_TEST_SUITE_P (
    Engine, Structures,
    testing::Values (StructureCase{ "serialStereoLeftMid",
                                    0,
                                    { { 0, qvp::peak, qvp::stereo, false },
                                      { 3, qvp::peak, qvp::left, false },
                                      { 5, qvp::peak, qvp::mid, false } },
                                    kSerialLeft,
                                    kSerialRight },
                     // Serial: the gains add up in dB.
                     StructureCase{ "serialPeaksAndHighPass",
                                    0,
                                    { { 0, qvp::peak, qvp::stereo, false },
                                      { 1, qvp::peak, qvp::stereo, false },
                                      { 2, qvp::highPass, qvp::stereo, false } },
                                    2.0 * dB (kG) + kPassAtCentre,
                                    2.0 * dB (kG) + kPassAtCentre },
                     // Parallel: x + (G - 1) BP(x) per peak, both from the same input, then the
                     // high pass on the sum.
                     StructureCase{ "parallelPeaksAndHighPass",
                                    1,
                                    { { 0, qvp::peak, qvp::stereo, false },
                                      { 1, qvp::peak, qvp::stereo, false },
                                      { 2, qvp::highPass, qvp::stereo, false } },
                                    dB (1.0 + 2.0 * (kG - 1.0)) + kPassAtCentre,
                                    dB (1.0 + 2.0 * (kG - 1.0)) + kPassAtCentre },
                     // A bypassed peak adds nothing.
                     StructureCase{ "parallelWithABypassedPeak",
                                    1,
                                    { { 0, qvp::peak, qvp::stereo, false },
                                      { 1, qvp::peak, qvp::stereo, true },
                                      { 2, qvp::highPass, qvp::stereo, false } },
                                    dB (kG) + kPassAtCentre,
                                    dB (kG) + kPassAtCentre },
                     // Every group takes its contribution from the block as it came: the left
                     // band's from the input, not from the stereo band's output.
                     StructureCase{ "parallelLeftAndStereo",
                                    1,
                                    { { 0, qvp::peak, qvp::stereo, false },
                                      { 4, qvp::peak, qvp::left, false } },
                                    dB (1.0 + 2.0 * (kG - 1.0)),
                                    dB (kG) }),
    [] (const testing::TestParamInfo<StructureCase>& p) { return p.param.name; });
} // namespace
