// One static band alone: a row of a single section steps four samples at a time. Through the whole
// engine, beside the sample-by-sample form, its output stays within -120 dB of the signal's peak
// over the types, slopes 12, 48 and 96 dB/oct, gains +-24 dB, Q 0.3 to 10, noise and sines, a
// gain and frequency glide midway and host blocks of 512, 37 and 1; and it is the same to the bit
// whatever the host's block size.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lonebandtest
{
using namespace enginetest;

struct LoneCase
{
    const char* name;
    int type;
    int slope; // index: 0 is 12, 3 is 48, 5 is 96 dB/oct
    float freq, gainDB, q;
    bool sine;
};

void PrintTo (const LoneCase& c, std::ostream* os)
{
    *os << c.name;
}

Buffer signalFor (const LoneCase& c, int n)
{
    // Four channels so the side-chain bus is fed as well.
    auto signal = silence (4, n);
    if (c.sine)
        for (int ch = 0; ch < 4; ++ch)
        {
            // The low tone differs per channel (97, 137, 177, 217 Hz), and each channel also
            // carries 3100 Hz.
            addTone (signal, ch, 97.0 + 40.0 * ch, 48000.0, 0.4);
            addTone (signal, ch, 3100.0, 48000.0, 0.3);
        }
    else
        addNoise (signal, 0.7, 5);
    return signal;
}

Buffer render (const LoneCase& c, const Buffer& input, int hostBlock, bool steps)
{
    // A fresh rig per render makes both forms start from the same empty filter state.
    Rig rig;
    // The hook is set before parameters or preparation, so the chosen form applies from the start.
    qvp::ControllerTestHook (rig.processor.controller).stepsLoneSections = steps;
    // Every band but band 0 is switched off, leaving it alone in the engine.
    for (size_t b = 1; b < qvp::kBandNum; ++b)
        rig.setNA (qvp::appendSuffix ("active", b), 0.0f);
    rig.staticBand (0, c.type, c.freq, c.gainDB, c.q, qvp::stereo, c.slope);
    rig.prepare (48000.0, 512);
    // The input is split in half to glide the band between the halves. For example,
    // `peakNarrowLow` moves from 24 dB at 40 Hz to -12 dB at 60 Hz.
    const int half = input.getNumSamples() / 2;
    Buffer first (4, half), second (4, input.getNumSamples() - half);
    for (int ch = 0; ch < 4; ++ch)
    {
        first.copyFrom (ch, 0, input, ch, 0, half);
        second.copyFrom (ch, 0, input, ch, half, second.getNumSamples());
    }
    auto output = rig.run (first, hostBlock);
    rig.setBand (0, "gain", -c.gainDB * 0.5f);
    rig.setBand (0, "freq", c.freq * 1.5f);
    const auto rest = rig.run (second, hostBlock);
    // This keeps the existing content and drops the side-chain channels, so the second half can be
    // copied in after sample `half`.
    output.setSize (2, input.getNumSamples(), true, false, false);
    for (int ch = 0; ch < 2; ++ch)
        output.copyFrom (ch, half, rest, ch, 0, rest.getNumSamples());
    return output;
}

class LoneBand : public testing::TestWithParam<LoneCase>
{
};

TEST_P (LoneBand, WithinMinus120DBOfTheSampleBySampleForm)
{
    const auto& c = GetParam();
    constexpr int n = 24000;
    const auto input = signalFor (c, n);
    for (const int hostBlock : { 512, 37, 1 })
    {
        const auto exact = render (c, input, hostBlock, false);
        const auto stepped = render (c, input, hostBlock, true);
        double peak = 0.0, worst = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                peak = std::max (peak, std::abs (exact.getSample (ch, i)));
                worst = std::max (worst,
                                  std::abs (stepped.getSample (ch, i) - exact.getSample (ch, i)));
            }
        // A peak above 0.05 makes sure the band has not silenced the signal, which would make the
        // bound trivial.
        EXPECT_GT (peak, 0.05);
        // 1e-6 of the peak is -120 dB.
        EXPECT_LE (worst, 1.0e-6 * peak) << "host blocks of " << hostBlock;
    }
}

TEST_P (LoneBand, SameToTheBitWhateverTheHostBlockSize)
{
    const auto& c = GetParam();
    // The 512-sample render is the reference; blocks of 1 and 37 must match it bit for bit, with
    // stepping on in every render.
    constexpr int n = 9600;
    const auto input = signalFor (c, n);
    const auto whole = render (c, input, 512, true);
    for (const int hostBlock : { 1, 37 })
    {
        const auto output = render (c, input, hostBlock, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (output.getSample (ch, i), whole.getSample (ch, i))
                    << "blocks of " << hostBlock << ", channel " << ch << ", sample " << i;
    }
}

// The slope field is an index, so 3 and 5 test 48 and 96 dB/oct.
INSTANTIATE_TEST_SUITE_P (
    Engine, LoneBand,
    testing::Values (LoneCase{ "peakNarrowLow", qvp::peak, 0, 40.0f, 24.0f, 10.0f, false },
                     LoneCase{ "peakWideCut", qvp::peak, 0, 1000.0f, -24.0f, 0.3f, true },
                     LoneCase{ "lowShelf", qvp::lowShelf, 0, 120.0f, 18.0f, 0.7f, false },
                     LoneCase{ "highShelf", qvp::highShelf, 0, 9000.0f, -24.0f, 2.0f, true },
                     LoneCase{ "lowPass", qvp::lowPass, 0, 300.0f, 0.0f, 10.0f, false },
                     LoneCase{ "highPass", qvp::highPass, 0, 30.0f, 0.0f, 0.7f, true },
                     LoneCase{ "peak48", qvp::peak, 3, 2500.0f, 24.0f, 3.0f, false },
                     LoneCase{ "highPass96", qvp::highPass, 5, 80.0f, 0.0f, 0.5f, true }),
    [] (const testing::TestParamInfo<LoneCase>& p) { return p.param.name; });
} // namespace lonebandtest
