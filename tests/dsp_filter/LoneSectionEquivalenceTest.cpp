// A static chain of one section steps four samples at a time (where the processor has AVX2 and
// FMA) instead of sample by sample. Beside the band filter's own sample-by-sample loop, kept here
// as the reference, its output stays within -120 dB of the signal's peak over every type, slopes
// 12, 48 and 96 dB/oct, gains across +-24 dB, Q 0.3 to 10, noise and sines, and host blocks of 1,
// odd lengths, a sub-block and more; a section off by a part in 1e5 is caught.
#include "FilterHarness.h"
#include "dsp/StaticChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

// The helpers' names are this file's own: the folder's files compile in batches.
namespace lonesectiontest
{
using namespace filtertest;
namespace qf = qvdsp::filter;

constexpr double kFs = 48000.0;
constexpr double kTolerance = 1.0e-6; // -120 dB

struct Case
{
    int type;
    size_t order;
    double freqHz;
    double gainDB;
    double q;
    bool sine;
    int blockSize;
};

std::string describe (const Case& c)
{
    return "type " + std::to_string (c.type) + ", order " + std::to_string (c.order) + ", "
           + std::to_string (c.freqHz) + " Hz, " + std::to_string (c.gainDB) + " dB, Q "
           + std::to_string (c.q) + (c.sine ? ", sines" : ", noise") + ", blocks of "
           + std::to_string (c.blockSize);
}

/** The largest difference between the chain and the filter's own loop, relative to the largest
    output, over a second of two different channels. perturbation scales the chain's b0. */
double worstRelativeDifference (const Case& c, double perturbation = 0.0)
{
    Filter chained, reference;
    setUp (chained, kFs, { c.type, c.order, c.freqHz, c.gainDB, c.q }, c.blockSize);
    setUp (reference, kFs, { c.type, c.order, c.freqHz, c.gainDB, c.q }, c.blockSize);
    qvdsp::StaticChain chain;

    juce::Random random (3 + c.type);
    juce::AudioBuffer<double> a (2, c.blockSize), b (2, c.blockSize);
    double peak = 0.0, worst = 0.0;
    long t = 0;
    const int blocks = int (kFs) / c.blockSize;
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < c.blockSize; ++i, ++t)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double x = c.sine
                                     ? 0.6 * std::sin (0.002 * double (t) * (ch == 0 ? 7.0 : 3.1))
                                           + 0.3 * std::sin (0.31 * double (t) + double (ch))
                                     : random.nextDouble() * 2.0 - 1.0;
                a.setSample (ch, i, x);
                b.setSample (ch, i, x);
            }
        reference.updateForBlock (b);
        reference.process<false> (b);
        chained.updateForBlock (a);
        if (perturbation != 0.0)
            chained.sections[0].b0 = reference.sections[0].b0 * (1.0 + perturbation);
        EXPECT_TRUE (qvdsp::StaticChain::canRun (chained));
        chain.add (chained);
        chain.run (a.getWritePointer (0), a.getWritePointer (1), c.blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
            {
                peak = std::max (peak, std::abs (b.getSample (ch, i)));
                worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
            }
    }
    return peak > 0.0 ? worst / peak : worst;
}

class LoneSection : public testing::TestWithParam<Case>
{
};

TEST_P (LoneSection, WithinMinus120DBOfTheSampleBySampleLoop)
{
    const auto& c = GetParam();
    SCOPED_TRACE (describe (c));
    EXPECT_LE (worstRelativeDifference (c), kTolerance);
}

INSTANTIATE_TEST_SUITE_P (StaticChain, LoneSection,
                          testing::Values (Case{ qf::peak, 2, 1000.0, 24.0, 0.7, false, 48 },
                                           Case{ qf::peak, 2, 20.0, -24.0, 10.0, false, 512 },
                                           Case{ qf::peak, 2, 60.0, 24.0, 0.3, true, 37 },
                                           Case{ qf::peak, 2, 15000.0, -12.0, 10.0, true, 1 },
                                           Case{ qf::lowShelf, 2, 40.0, 24.0, 0.3, false, 48 },
                                           Case{ qf::lowShelf, 2, 3000.0, -24.0, 2.0, true, 101 },
                                           Case{ qf::highShelf, 2, 8000.0, 24.0, 10.0, false, 7 },
                                           Case{ qf::highShelf, 2, 100.0, -24.0, 0.5, true, 48 },
                                           Case{ qf::lowPass, 2, 30.0, 0.0, 10.0, false, 48 },
                                           Case{ qf::lowPass, 2, 18000.0, 0.0, 0.3, true, 3 },
                                           Case{ qf::highPass, 2, 25.0, 0.0, 0.7, false, 512 },
                                           Case{ qf::highPass, 2, 5000.0, 0.0, 10.0, true, 1 },
                                           Case{ qf::peak, 8, 200.0, 24.0, 3.0, false, 48 },
                                           Case{ qf::lowShelf, 8, 500.0, -24.0, 0.7, true, 37 },
                                           Case{ qf::highPass, 16, 80.0, 0.0, 10.0, false, 48 },
                                           Case{ qf::peak, 16, 4000.0, -24.0, 0.3, true, 1 }));

TEST (LoneSection, ASectionOffByAPartIn1e5IsCaught)
{
    for (const auto& c : { Case{ qf::peak, 2, 1000.0, 24.0, 0.7, false, 48 },
                           Case{ qf::highPass, 2, 25.0, 0.0, 0.7, true, 37 } })
    {
        SCOPED_TRACE (describe (c));
        EXPECT_GT (worstRelativeDifference (c, 1.0e-5), kTolerance);
    }
}
} // namespace lonesectiontest
