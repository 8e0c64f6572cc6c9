// The runtime structures realise the designed sections: serial and state-variable forms give the
// same magnitude, the parallel form adds (G - 1) times its own design, bypassing keeps states warm.
#include "FilterHarness.h"

#include <gtest/gtest.h>

using namespace filtertest;
namespace qf = qvdsp::filter;

namespace
{
constexpr double kFs = 48000.0;

// Builds a fresh filter, feeds it a 32768-sample impulse on every channel and returns channel 0's
// response.
std::vector<double> impulseResponse (const Settings& s, int blockSize = 512, int channels = 2)
{
    Filter f;
    setUp (f, kFs, s, blockSize, channels);
    return run (f, impulse (32768), blockSize, channels);
}

// Fields are type, order, frequency, gain in dB and Q; structure stays at its serial default.
const Settings kCases[] = {
    { qf::peak, 2, 1000.0, 9.0, 1.5 },         { qf::peak, 6, 1000.0, -12.0, 0.7 },
    { qf::peak, 16, 2000.0, 6.0, 2.0 },        { qf::lowShelf, 2, 500.0, 8.0, 0.7071 },
    { qf::lowShelf, 8, 800.0, -10.0, 1.2 },    { qf::highShelf, 4, 3000.0, 5.0, 0.5 },
    { qf::highShelf, 12, 3000.0, -20.0, 3.0 }, { qf::lowPass, 2, 2000.0, 0.0, 3.0 },
    { qf::lowPass, 8, 2000.0, 0.0, 0.7071 },   { qf::highPass, 4, 1000.0, 0.0, 0.9 },
    { qf::highPass, 16, 1000.0, 0.0, 0.7071 }, { qf::bandPass, 2, 1500.0, 0.0, 4.0 },
};
} // namespace

TEST (FilterStructure, SerialAndStateVariableGiveTheDesignedMagnitude)
{
    for (const auto& c : kCases)
    {
        // Same design with only the structure changed to the state-variable form.
        Settings svf = c;
        svf.structure = qf::svfMode;
        const auto hs = impulseResponse (c);
        const auto hv = impulseResponse (svf);

        qf::SectionArray<double> s{};
        // For 1 kHz at 48 kHz, w0 = 2π · 1000 / 48000 ≈ 0.1309 rad/sample.
        const double w0 = 2.0 * kPi * c.freqHz / kFs;
        // The false argument asks for the non-parallel design; count is how many sections are
        // filled in s.
        const size_t count = qf::designSections (c.type, c.order, w0,
                                                 std::pow (10.0, c.gainDB / 20.0), c.q, false, s);
        for (int i = 0; i < 40; ++i)
        {
            // Forty log-spaced points from 20 Hz to 20 kHz: i = 0 gives 20 Hz and i = 39 gives 20
            // · 1000 = 20000 Hz.
            const double W = 2.0 * kPi * 20.0 * std::pow (1000.0, i / 39.0) / kFs;
            const double expected = dB (std::abs (digitalResponse (s, count, W)));
            // The 1e-6 dB comparison is made only where the design is above -100 dB.
            if (expected < -100.0)
                continue;
            EXPECT_NEAR (dB (std::abs (dtft (hs, W))), expected, 1e-6)
                << "serial type " << c.type << " order " << c.order << " at " << W;
            EXPECT_NEAR (dB (std::abs (dtft (hv, W))), expected, 1e-6)
                << "state variable type " << c.type << " order " << c.order << " at " << W;
        }
        // The serial form realises the design's phase too.
        const double W = w0 * 1.1;
        // Here the complex responses are compared, not just the magnitudes, at 1.1 times the
        // centre frequency.
        EXPECT_LT (std::abs (dtft (hs, W) - digitalResponse (s, count, W)), 1e-9);
    }
}

TEST (FilterStructure, ParallelFormAddsItsOwnDesignScaledByGainMinusOne)
{
    const Settings parallelCases[] = {
        { qf::peak, 2, 1000.0, 9.0, 1.5, qf::parallelMode },
        { qf::peak, 8, 1000.0, -12.0, 0.8, qf::parallelMode },
        { qf::lowShelf, 4, 300.0, 6.0, 0.7071, qf::parallelMode },
        { qf::highShelf, 16, 5000.0, -6.0, 1.0, qf::parallelMode },
    };
    for (const auto& c : parallelCases)
    {
        Filter f;
        setUp (f, kFs, c);
        // Peak and shelf bands in parallel mode run in the parallel form, not deferred.
        ASSERT_TRUE (f.isParallelForm);
        ASSERT_FALSE (f.isDeferredInParallel);
        const auto h = run (f, impulse (32768));

        // Linear gain, for example 9 dB gives 10^(9/20) ≈ 2.818.
        const double G = std::pow (10.0, c.gainDB / 20.0);
        const double w0 = 2.0 * kPi * c.freqHz / kFs;
        qf::SectionArray<double> s{};
        // The true argument asks for the parallel design.
        const size_t count = qf::designSections (c.type, c.order, w0, G, c.q, true, s);
        // A second-order peak has one section and higher-order peaks have two; the shelves here
        // have one.
        EXPECT_EQ (count, c.type == qf::peak ? (c.order == 2 ? 1u : 2u) : 1u);
        for (int i = 0; i < 40; ++i)
        {
            const double W = 2.0 * kPi * 20.0 * std::pow (1000.0, i / 39.0) / kFs;
            // The expected output is the dry signal plus (G - 1) times the band's design.
            const Complex expected = 1.0 + (G - 1.0) * digitalResponse (s, count, W);
            EXPECT_LT (std::abs (dtft (h, W) - expected), 1e-9) << "type " << c.type << " at " << W;
        }
        if (c.type == qf::peak && c.order == 2)
        {
            // At the centre of a second-order peak the summed response comes within 0.05 dB of the
            // set gain.
            EXPECT_NEAR (dB (std::abs (dtft (h, w0))), c.gainDB, 0.05);
        }
    }
}

TEST (FilterStructure, PassesRunInPlaceInTheParallelStructure)
{
    Filter f;
    // A low-pass in parallel mode is not run in the parallel form but deferred, and it filters the
    // block in place.
    setUp (f, kFs, { qf::lowPass, 4, 1000.0, 0.0, 0.7071, qf::parallelMode });
    EXPECT_FALSE (f.isParallelForm);
    EXPECT_TRUE (f.isDeferredInParallel);
    const auto h = run (f, impulse (8192));
    qf::SectionArray<double> s{};
    // The expected response is the plain low-pass cascade, checked at 0.1 rad/sample.
    const size_t count = qf::lowPassCascade (s.data(), 4, 2.0 * kPi * 1000.0 / kFs, 0.7071);
    EXPECT_LT (std::abs (dtft (h, 0.1) - digitalResponse (s, count, 0.1)), 1e-9);
}

TEST (FilterStructure, GainAtOrBelowMinusHundredDecibelsCancelsTheBandInParallel)
{
    for (const double gainDB : { -100.0, -120.0 })
    {
        Filter f;
        setUp (f, kFs, { qf::peak, 2, 1000.0, gainDB, 1.0, qf::parallelMode });
        // At or below -100 dB the multiplier is exactly -1, so by 1 + (G - 1)H the band gives 1 -
        // H.
        EXPECT_EQ (f.parallelMultiplier, -1.0);
    }
    Filter f;
    setUp (f, kFs, { qf::peak, 2, 1000.0, -99.0, 1.0, qf::parallelMode });
    // Just above the limit the multiplier follows the gain: 10^(-99/20) - 1 ≈ -0.99999.
    EXPECT_NEAR (f.parallelMultiplier, std::pow (10.0, -99.0 / 20.0) - 1.0, 1e-15);
}

TEST (FilterStructure, BlockSizesAndChannelCountsDoNotChangeTheResult)
{
    const Settings s{ qf::peak, 8, 700.0, 7.0, 1.3 };
    // The reference uses 512-sample stereo blocks; every other block size and channel count must
    // match it bit for bit.
    const auto reference = impulseResponse (s, 512, 2);
    for (const int blockSize : { 1, 7, 48, 4096 })
        for (const int channels : { 1, 3 })
        {
            const auto h = impulseResponse (s, blockSize, channels);
            for (size_t i = 0; i < reference.size(); ++i)
                ASSERT_EQ (h[i], reference[i]) << blockSize << " " << channels << " " << i;
        }
}

TEST (FilterStructure, BypassedProcessingKeepsStatesAndRampsCurrent)
{
    for (const int structure : { qf::serialMode, qf::svfMode, qf::parallelMode })
    {
        const Settings s{ qf::peak, 4, 1000.0, 3.0, 1.0, structure };
        Filter live, bypassed;
        setUp (live, kFs, s, 256);
        setUp (bypassed, kFs, s, 256);
        // After setUp both filters get new targets, 12 dB and 1500 Hz, so ramps are running during
        // the blocks below.
        for (Filter* f : { &live, &bypassed })
        {
            f->setGain (12.0);
            f->setFreq (1500.0);
        }

        juce::AudioBuffer<double> a (2, 256), b (2, 256);
        juce::Random random (7);
        for (int block = 0; block < 3; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                {
                    const double x = random.nextDouble() * 2.0 - 1.0;
                    a.setSample (ch, i, x);
                    b.setSample (ch, i, x);
                }
            // Keeps the untouched input to check that bypassed processing leaves b unchanged.
            const juce::AudioBuffer<double> input (b);
            live.updateForBlock (a);
            bypassed.updateForBlock (b);
            // The parallel form processes its own buffer; the other forms process the block
            // itself.
            auto& la = live.isParallelForm ? live.getOwnBuffer() : a;
            auto& lb = bypassed.isParallelForm ? bypassed.getOwnBuffer() : b;
            live.process<false> (la);
            if (block == 0)
            {
                // Only block 0 is bypassed; its states and ramps must still advance as the live
                // filter's do, or blocks 1 and 2 would not match exactly.
                bypassed.process<true> (lb);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_EQ (b.getSample (ch, i), input.getSample (ch, i));
                continue;
            }
            bypassed.process<false> (lb);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (lb.getSample (ch, i), la.getSample (ch, i))
                        << "structure " << structure << " block " << block;
        }
        // The gain and frequency ramps moved by the same amount in both filters.
        EXPECT_EQ (bypassed.currentGain, live.currentGain);
        EXPECT_EQ (bypassed.currentFreq, live.currentFreq);
    }
}
