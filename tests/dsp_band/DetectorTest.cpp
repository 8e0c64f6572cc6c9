// The band's detector: the soft-knee curve, the follower's time constants, the RMS ring and its
// window, and stereo detection.
#include "BandRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace bandtest;

namespace
{
struct KneeCase
{
    double ratio;
    double levelDB;
    double reductionDB;
};

void PrintTo (const KneeCase& c, std::ostream* os)
{
    *os << "ratio " << c.ratio << ", level " << c.levelDB << " dB";
}

class SoftKneeTest : public ::testing::TestWithParam<KneeCase>
{
};

/** "Minus25p5" for -25.5: a test-name-safe number. */
std::string nameOf (double v)
{
    auto text = juce::String (std::abs (v)).replaceCharacter ('.', 'p');
    return (v < 0.0 ? "Minus" : "") + text.toStdString();
}
} // namespace

// T = -18 dB, knee parameter 0.25 (W = 15 dB: the knee spans -33 ... -3 dB). A steady 1 kHz sine
// at the detection filter's centre, measured as the band's gain below its static gain of 0 dB.
TEST_P (SoftKneeTest, SteadyLevelGivesTheCurvesReduction)
{
    const auto c = GetParam();
    BandRig rig;
    rig.setComputer (-18.0, 0.25, c.ratio);
    rig.holdLevel (c.levelDB);

    EXPECT_NEAR (rig.band.followerOut, c.reductionDB, 1e-4);
    EXPECT_NEAR (rig.band.mainFilter.currentGain, -c.reductionDB, 1e-4);
}

INSTANTIATE_TEST_SUITE_P (
    Table, SoftKneeTest,
    ::testing::Values (KneeCase{ 4.0, -3.0, 11.25 },   // T + W: -18 + 15/4 = -14.25 out
                       KneeCase{ 4.0, 0.0, 13.5 },     // above the knee: 18 x (1 - 1/4)
                       KneeCase{ 4.0, -18.0, 2.8125 }, // at T: W (1 - 1/R) / 4
                       KneeCase{ 4.0, -25.5,
                                 0.703125 },        // half-way up the knee: (W/2)^2 x 0.75/(4W)
                       KneeCase{ 4.0, -33.0, 0.0 }, // T - W: the knee's foot
                       KneeCase{ 4.0, -50.0, 0.0 }, // below the knee
                       KneeCase{ 1.0, -3.0, 0.0 },  // ratio 1 is the identity
                       KneeCase{ 1.0, -18.0, 0.0 }, KneeCase{ 1.0, 0.0, 0.0 }),
    [] (const auto& testCase) {
        return "Ratio" + nameOf (testCase.param.ratio) + "Level" + nameOf (testCase.param.levelDB);
    });

TEST (Follower, AttackAndReleaseAreOnePoleStepsAtTheBlockRate)
{
    // 48 kHz in blocks of 48: 1000 blocks per second. Attack 100 ms: exp(-2 pi / 100);
    // release 500 ms: exp(-2 pi / 500).
    BandRig rig;
    rig.setComputer (-18.0, 0.25, 4.0);
    rig.band.setAttack (100.0);
    rig.band.setRelease (500.0);

    rig.sideSine.amplitude = amplitudeForLevel (-3.0); // reduction 11.25 dB
    rig.runBlocks (10);                                // the detection filter settles
    double f[3];
    for (double& v : f)
    {
        rig.runBlock();
        v = rig.band.followerOut;
    }
    EXPECT_NEAR ((f[2] - f[1]) / (f[1] - f[0]), 0.939101, 1e-5);

    rig.sideSine.amplitude = amplitudeForLevel (-60.0); // below the knee: no reduction
    rig.runBlocks (10);
    const double before = rig.band.followerOut;
    rig.runBlock();
    EXPECT_NEAR (rig.band.followerOut / before, 0.987512, 1e-5);
}

TEST (Follower, TimesBelowOneMicrosecondJump)
{
    BandRig rig;
    rig.setComputer (-18.0, 0.25, 4.0);
    rig.band.setAttack (0.0005);
    rig.band.setRelease (-5.0); // stored as 0
    EXPECT_EQ (rig.band.release.load(), 0.0);
    rig.holdLevel (-3.0, 20);
    EXPECT_NEAR (rig.band.followerOut, 11.25, 1e-4);
    rig.holdLevel (-60.0, 20);
    EXPECT_EQ (rig.band.followerOut, 0.0);
}

namespace
{
struct RateCase
{
    double fs;
    int subBlock;
    size_t ringEntries;
    double coeffBase;
};

void PrintTo (const RateCase& c, std::ostream* os)
{
    *os << c.fs << " Hz";
}

class PreparationTest : public ::testing::TestWithParam<RateCase>
{
};
} // namespace

TEST_P (PreparationTest, RingHoldsTheLongestRmsTimeInBlocks)
{
    const auto c = GetParam();
    FilterParams params;
    Band band (&params);
    band.prepare ({ c.fs, static_cast<juce::uint32> (c.subBlock), 2 }, maxRmsSeconds());
    EXPECT_EQ (band.rmsRing.size(), c.ringEntries);
    EXPECT_NEAR (band.coeffBase, c.coeffBase, 1e-12);
    EXPECT_EQ (band.sideFilter.order.load(), 2u);
    EXPECT_EQ (band.sideFilter.pendingFilterType.load(), qvdsp::filter::bandPass);
    EXPECT_EQ (band.ratio.load(), 4.0);
}

// 40 ms is 0.03999999910593033 s in single precision: 39 blocks at exactly 1000 per second.
INSTANTIATE_TEST_SUITE_P (Rates, PreparationTest,
                          ::testing::Values (RateCase{ 44100.0, 44, 40, -6.26893772144902 },
                                             RateCase{ 48000.0, 48, 39, -6.283185307179586 },
                                             RateCase{ 96000.0, 96, 39, -6.283185307179586 },
                                             RateCase{ 22050.0, 22, 40, -6.26893772144902 }),
                          [] (const auto& testCase) {
                              return "Rate" + std::to_string (static_cast<int> (testCase.param.fs));
                          });

TEST (RmsWindow, TimeBecomesWholeBlocksAndNeverExceedsTheRing)
{
    BandRig rig;
    const struct
    {
        double seconds;
        size_t window;
    } cases[] = { { 0.0, 1 }, { 0.02, 20 }, { 0.0005, 1 }, { 0.04, 39 }, { -1.0, 1 } };
    for (const auto& c : cases)
    {
        rig.band.setRmsSeconds (c.seconds);
        rig.band.updateForBlock();
        EXPECT_EQ (rig.band.rmsWindow, c.window) << c.seconds;
    }
}

TEST (RmsWindow, WindowIsAdoptedOnlyWhileTheBandIsDynamic)
{
    BandRig rig;
    rig.band.setDynamicOn (false);
    rig.band.setRmsSeconds (0.02);
    rig.band.updateForBlock();
    EXPECT_EQ (rig.band.rmsWindow, 1u);
    rig.band.setDynamicOn (true);
    rig.band.updateForBlock();
    EXPECT_EQ (rig.band.rmsWindow, 20u);
}

TEST (RmsWindow, LevelIsTheMeanOverTheWindowAndAShorterWindowDropsOldBlocksAtOnce)
{
    BandRig rig;
    rig.useLevelProbe();
    rig.band.setRmsSeconds (0.02); // 20 blocks

    rig.holdLevel (-10.0, 40);
    EXPECT_NEAR (rig.probedLevel(), -10.0, 1e-4);

    // Five loud blocks stay among the last twenty: a quarter of the energy, -6.02 dB. The
    // detection filter's ring-down adds a little to the first silent block.
    rig.sideSine.amplitude = 0.0;
    rig.runBlocks (15);
    EXPECT_NEAR (rig.probedLevel(), -10.0 - 6.0206, 0.3);

    // Down to five blocks: the loud ones leave with the next block, not over the next fifteen.
    rig.band.setRmsSeconds (0.005);
    rig.runBlock();
    EXPECT_LT (rig.probedLevel(), -100.0);

    // A longer window fills over the following blocks, divided by its full length meanwhile.
    rig.band.setRmsSeconds (0.02);
    rig.holdLevel (-10.0, 40);
    rig.band.setRmsSeconds (0.002); // 2 blocks, all loud
    rig.runBlock();
    rig.band.setRmsSeconds (0.02);
    rig.sideSine.amplitude = amplitudeForLevel (-10.0);
    rig.runBlock(); // three loud blocks held, divided by 20
    EXPECT_NEAR (rig.probedLevel(), -10.0 + 10.0 * std::log10 (3.0 / 20.0), 1e-4);
}

TEST (RmsWindow, SilenceIsTheFloor)
{
    BandRig rig;
    rig.useLevelProbe();
    rig.holdLevel (-10.0, 10);
    rig.sideSine.amplitude = 0.0;
    rig.runBlocks (30);
    EXPECT_NEAR (rig.probedLevel(), -120.0, 1e-9);
}

TEST (Detection, EqualStereoChannelsReadThreeDecibelsAboveMono)
{
    BandRig mono (48000.0, 1), stereo (48000.0, 2);
    for (auto* rig : { &mono, &stereo })
    {
        rig->useLevelProbe();
        rig->holdLevel (-20.0);
    }
    EXPECT_NEAR (mono.probedLevel(), -20.0, 1e-4);
    EXPECT_NEAR (stereo.probedLevel() - mono.probedLevel(), 3.0103, 1e-4);
}

TEST (Detection, ANonFiniteDetectionBlockCountsAsSilenceAndTheDetectorRecovers)
{
    BandRig rig;
    rig.useLevelProbe();
    rig.band.setRmsSeconds (0.005);
    rig.holdLevel (-20.0, 20);

    for (const double bad :
         { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        rig.side.setSize (1, rig.k, false, false, true);
        rig.sideSine.fill (rig.side, rig.k);
        rig.side.setSample (0, 7, bad);
        rig.band.updateForBlock();
        rig.band.mainFilter.updateForBlock (rig.main);
        rig.band.process<false> (rig.main, rig.side);
        EXPECT_TRUE (std::isfinite (rig.band.followerOut));
        EXPECT_TRUE (std::isfinite (rig.band.mainFilter.currentGain));

        rig.holdLevel (-20.0, 20);
        EXPECT_NEAR (rig.probedLevel(), -20.0, 1e-3);
    }
}
