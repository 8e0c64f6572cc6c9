// Resting bands whose dynamics step through a host block's sub-blocks side by side
// (RestingDetectors::run) end each block exactly as bands that each take endDetectOnly for every
// sub-block in turn: the RMS ring, the follower, the main filter's glide, every record of where
// its ramps stood, and the detection filter's restart flag. The energies are handed over as
// given, so the table can hold what a detection filter rarely gives: silence, a jump by 100 dB,
// a NaN and an infinity, in the middle or at the end of a host block, and levels that drive the
// gain against its limits of -30 and 30 dB.
#include "dsp/RestingDetectors.h"
#include "BandRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace bandtest;

namespace restingdetectorstest
{
constexpr size_t kBands = 5;

bool same (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

struct Bands
{
    std::array<std::unique_ptr<BandRig>, kBands> rigs;

    Bands()
    {
        for (size_t b = 0; b < kBands; ++b)
        {
            rigs[b] = std::make_unique<BandRig> (48000.0, 2);
            auto& band = rigs[b]->band;
            rigs[b]->params.gain = b % 2 == 0 ? 6.0 : -4.0;
            band.mainFilter.setFreq (200.0 + 900.0 * double (b));
            band.sideFilter.setFreq (300.0 + 700.0 * double (b));
            rigs[b]->setComputer (-50.0 + 6.0 * double (b), 0.1 * double (b), 2.0 + double (b));
            band.setAttack (0.5 + 2.0 * double (b));
            band.setRelease (10.0 + 30.0 * double (b));
            band.setRmsSeconds (0.001 * double (b + 1));
            band.setHQ (b != 1);
            band.isBoom = b == 3;
            // The filters' frequency glides end: the detection filters can then be measured.
            rigs[b]->runBlocks<true> (300);
        }
    }

    /** The block updates the engine makes once before a host block's sub-blocks. */
    void begin (juce::AudioBuffer<double>& first)
    {
        for (auto& rig : rigs)
        {
            rig->band.updateForBlock();
            rig->band.mainFilter.updateForBlock (first);
            ASSERT_TRUE (rig->band.beginDetectOnly (first));
        }
    }
};

/** The energy of band b over sub-block j of host block h. */
double energyAt (int h, int j, size_t b)
{
    const int t = h * 16 + j;
    if (h == 3 && j == 2 && b == 2)
        return std::numeric_limits<double>::quiet_NaN(); // in the middle of a host block
    if (h == 5 && j == 4 && b == 4)
        return std::numeric_limits<double>::infinity(); // the last of a host block
    if (h == 7)
        return 0.0; // silence
    if (h == 9 && (b == 0 || b == 3))
        return 1.0e3; // loud enough to push the gain past -30 dB (and the "BOOM" band past 30)
    const double level = (t / 5) % 3 == 0 ? 1e-6 : (t / 5) % 3 == 1 ? 0.3 : 1e-3;
    return level * (1.0 + 0.1 * double ((t * 7 + int (b) * 3) % 11));
}

TEST (RestingDetectors, StepSideBySideAsEachBandThroughEachSubBlockInTurn)
{
    Bands inTurn, together;
    juce::AudioBuffer<double> side (2, 48);
    side.clear();
    // Sub-blocks per host block: one alone, the most a 512-sample block completes, and others.
    const int piecesPerBlock[] = { 3, 11, 1, 5, 8, 5, 2, 11, 4, 7, 10, 6 };
    int h = 0;
    for (const int m : piecesPerBlock)
    {
        SCOPED_TRACE ("host block " + std::to_string (h));
        if (h == 6)
            for (auto* set : { &inTurn, &together })
                set->rigs[0]->band.setRmsSeconds (0.02); // a window that grows mid-way
        inTurn.begin (side);
        together.begin (side);

        std::vector<double> energies (size_t (m) * kBands);
        for (int j = 0; j < m; ++j)
            for (size_t b = 0; b < kBands; ++b)
                energies[size_t (j) * kBands + b] = energyAt (h, j, b);

        for (int j = 0; j < m; ++j)
            for (size_t b = 0; b < kBands; ++b)
            {
                auto& band = inTurn.rigs[b]->band;
                band.endDetectOnly (side, energies[size_t (j) * kBands + b]);
                if (j + 1 < m)
                    qvdsp::chore::takeFlag (band.sideFilter.toReset);
            }

        std::vector<const double*> lefts (size_t (m), side.getReadPointer (0));
        std::vector<const double*> rights (size_t (m), side.getReadPointer (1));
        std::array<Band*, kBands> bands{};
        for (size_t b = 0; b < kBands; ++b)
            bands[b] = &together.rigs[b]->band;
        qvdsp::RestingDetectors<double>::run (bands.data(), kBands, lefts.data(), rights.data(), m,
                                              48, energies.data());

        for (size_t b = 0; b < kBands; ++b)
        {
            SCOPED_TRACE ("band " + std::to_string (b));
            const auto& x = inTurn.rigs[b]->band;
            const auto& y = together.rigs[b]->band;
            EXPECT_TRUE (same (x.followerOut, y.followerOut));
            EXPECT_TRUE (same (x.rmsSum, y.rmsSum));
            EXPECT_EQ (x.rmsIndex, y.rmsIndex);
            EXPECT_EQ (x.rmsCount, y.rmsCount);
            EXPECT_TRUE (same (x.mainFilter.currentGain, y.mainFilter.currentGain));
            EXPECT_TRUE (same (x.mainFilter.targetGain, y.mainFilter.targetGain));
            EXPECT_TRUE (same (x.mainFilter.gainStep, y.mainFilter.gainStep));
            EXPECT_EQ (x.mainFilter.gainRampCount, y.mainFilter.gainRampCount);
            EXPECT_EQ (x.mainFilter.hasDesignPending(), y.mainFilter.hasDesignPending());
            EXPECT_EQ (x.sideFilter.toReset.load(), y.sideFilter.toReset.load());
            ASSERT_EQ (x.restCount, y.restCount);
            for (size_t r = 0; r < x.restCount; ++r)
            {
                const auto& p = x.restLog[(x.restFirst + r) % x.restLog.size()];
                const auto& q = y.restLog[(y.restFirst + r) % y.restLog.size()];
                EXPECT_EQ (p.length, q.length);
                EXPECT_TRUE (same (p.glide.currentGain, q.glide.currentGain)) << "record " << r;
                EXPECT_TRUE (same (p.glide.targetGain, q.glide.targetGain)) << "record " << r;
                EXPECT_TRUE (same (p.glide.gainStep, q.glide.gainStep)) << "record " << r;
                EXPECT_EQ (p.glide.gainRampCount, q.glide.gainRampCount) << "record " << r;
            }
        }
        if (h == 9)
        {
            // Both limits are reached: band 0 ducks to -30 dB, the "BOOM" band 3 rises to 30 dB.
            EXPECT_EQ (together.rigs[0]->band.mainFilter.targetGain, -30.0);
            EXPECT_EQ (together.rigs[3]->band.mainFilter.targetGain, 30.0);
        }
        ++h;
    }

    // The gains moved: the records hold glides, not only held gains.
    int glides = 0;
    for (const auto& rig : inTurn.rigs)
        for (size_t r = 0; r < rig->band.restCount; ++r)
            glides += rig->band.restLog[(rig->band.restFirst + r) % rig->band.restLog.size()]
                                  .glide.gainRampCount
                              > 0
                          ? 1
                          : 0;
    EXPECT_GT (glides, 20);
}
} // namespace restingdetectorstest
