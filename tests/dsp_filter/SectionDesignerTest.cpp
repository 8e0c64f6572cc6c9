// The per-sample designer keeps stages between calls; its coefficients must equal those designed
// from scratch, bit for bit, whatever moves.
#include "dsp/filter/SectionDesigner.h"
#include "AnalogReference.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace filtertest;
namespace qf = qvdsp::filter;

// Each of the 7 types, 6 orders and 2 forms gets a fresh designer and 400 calls, for 84 × 400 =
// 33600 comparisons. The check at the end of the test proves the loops really ran.
TEST (SectionDesigner, KeptStagesGiveTheCoefficientsOfAFreshDesign)
{
    const int types[] = { qf::peak,     qf::lowShelf, qf::highShelf, qf::lowPass,
                          qf::highPass, qf::bandPass, qf::bandShelf };
    size_t compared = 0;
    for (const int type : types)
        for (const size_t n : { 2u, 4u, 6u, 8u, 12u, 16u })
            for (const bool parallel : { false, true })
            {
                qf::SectionDesigner<double> designer;
                qf::SectionArray<double> kept{};
                double w0 = 2.0 * kPi * 30.0 / 48000.0, gainDB = -20.0, Q = 0.4;
                // Glides in turn: gain alone, frequency alone, Q alone, all three, then nothing.
                for (int i = 0; i < 400; ++i)
                {
                    // Each phase lasts 80 steps. Gain moves in phases 0 and 3, from -20 dB up to
                    // +60 dB. Frequency grows 1.04 per step over 160 steps, from 30 Hz to about
                    // 15.9 kHz. Q grows 1.03 per step, from 0.4 to about 45.
                    const int phase = i / 80;
                    if (phase == 0 || phase == 3)
                        gainDB += 0.5;
                    if (phase == 1 || phase == 3)
                        w0 *= 1.04;
                    if (phase == 2 || phase == 3)
                        Q *= 1.03;
                    const double G = std::pow (10.0, gainDB / 20.0);
                    bool changed = false;
                    const size_t count =
                        designer.compute (type, n, w0, G, Q, parallel, kept, changed);
                    qf::SectionArray<double> fresh{};
                    const size_t freshCount =
                        qf::designSections (type, n, w0, G, Q, parallel, fresh);
                    ASSERT_EQ (count, freshCount);
                    // memcmp compares bit patterns, so coefficients that agree only within
                    // rounding fail here.
                    ASSERT_EQ (std::memcmp (kept.data(), fresh.data(), count * sizeof (fresh[0])),
                               0)
                        << "type " << type << " order " << n << " step " << i;
                    // In phase 4 no input moves, so compute must report that nothing changed.
                    if (phase == 4)
                    {
                        EXPECT_FALSE (changed);
                    }
                    ++compared;
                }
            }
    EXPECT_GT (compared, 30000u);
}

TEST (SectionDesigner, GainAloneLeavesPassesUntouched)
{
    qf::SectionDesigner<double> designer;
    qf::SectionArray<double> s{};
    bool changed = false;
    const double w0 = 0.1;
    // This is the first call on a new designer, so its sections count as changed.
    designer.compute (qf::lowPass, 8, w0, 1.0, 0.7, false, s, changed);
    EXPECT_TRUE (changed);
    // Low-pass coefficients do not depend on G, so a new gain alone is reported as no change.
    designer.compute (qf::lowPass, 8, w0, 2.0, 0.7, false, s, changed);
    EXPECT_FALSE (changed);
    // Switching the type and form reports a change even with the same w0 and Q.
    designer.compute (qf::lowShelf, 8, w0, 2.0, 0.7, true, s, changed); // parallel: a low pass
    EXPECT_TRUE (changed);
    designer.compute (qf::lowShelf, 8, w0, 3.0, 0.7, true, s, changed);
    EXPECT_FALSE (changed);
    // The same type in serial form uses the gain, so leaving the parallel form counts as a change.
    designer.compute (qf::lowShelf, 8, w0, 3.0, 0.7, false, s, changed);
    EXPECT_TRUE (changed);
}
