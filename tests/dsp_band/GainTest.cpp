// What the detector does to the band's audio filter: direction and clamping, the audio gain it
// gives, the once-per-block and the gliding update, bypassed running and the automatic times.
#include "BandRig.h"

#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"

#include <gtest/gtest.h>

using namespace bandtest;

namespace
{
// A steady reduction of 10 dB: threshold -40 dB, the narrowest knee, ratio 2, level -20 dB.
void holdTenDecibels (BandRig& rig)
{
    rig.setComputer (-40.0, 0.0, 2.0);
    rig.holdLevel (-20.0);
    ASSERT_NEAR (rig.band.followerOut, 10.0, 1e-4);
}

struct DirectionCase
{
    bool isBoom;
    double staticGainDB;
    double gainDB;
};

void PrintTo (const DirectionCase& c, std::ostream* os)
{
    *os << (c.isBoom ? "BOOM" : "DUCK") << ", static gain " << c.staticGainDB << " dB";
}

class DirectionTest : public ::testing::TestWithParam<DirectionCase>
{
};

double rms (const juce::AudioBuffer<double>& block, int channel)
{
    return block.getRMSLevel (channel, 0, block.getNumSamples());
}
} // namespace

TEST_P (DirectionTest, ReductionMovesTheStaticGainAndStaysWithinThirtyDecibels)
{
    const auto c = GetParam();
    BandRig rig;
    rig.params.gain = c.staticGainDB;
    rig.band.isBoom = c.isBoom;
    holdTenDecibels (rig);
    EXPECT_NEAR (rig.band.mainFilter.currentGain, c.gainDB, 1e-4);
}

INSTANTIATE_TEST_SUITE_P (Table, DirectionTest,
                          ::testing::Values (DirectionCase{ false, 6.0, -4.0 },
                                             DirectionCase{ true, 25.0, 30.0 }, // from 35
                                             DirectionCase{ true, 6.0, 16.0 },
                                             DirectionCase{ false, -25.0, -30.0 }), // from -35
                          [] (const auto& testCase)
                          {
                              return std::string (testCase.param.isBoom ? "Boom" : "Duck")
                                     + "Static" + (testCase.param.staticGainDB < 0.0 ? "Minus" : "")
                                     + std::to_string (
                                         static_cast<int> (std::abs (testCase.param.staticGainDB)));
                          });

TEST (Gain, PeakBandDucksTheAudioAtItsFrequency)
{
    // A 1 kHz peak band with static gain 6 dB, ducked by 10 dB, passes a 1 kHz sine at -4 dB.
    BandRig rig;
    rig.params.gain = 6.0;
    rig.mainSine.amplitude = 0.5;
    holdTenDecibels (rig);
    const double in = 0.5 / std::sqrt (2.0);
    EXPECT_NEAR (20.0 * std::log10 (rms (rig.main, 0) / in), -4.0, 1e-3);
    EXPECT_NEAR (20.0 * std::log10 (rms (rig.main, 1) / in), -4.0, 1e-3);
}

TEST (Gain, WithoutHQTheGainJumpsOncePerBlockWithHQItGlidesOverOneMillisecond)
{
    for (const bool hq : { false, true })
    {
        BandRig rig;
        rig.band.setHQ (hq);
        rig.setComputer (-40.0, 0.0, 2.0);
        rig.holdLevel (-60.0, 30); // below the knee: static gain 0 dB
        ASSERT_EQ (rig.band.mainFilter.currentGain, 0.0);

        // A loud detection signal in two pieces of half a millisecond: the first only gathers,
        // the second completes the sub-block and moves the gain.
        rig.sideSine.amplitude = amplitudeForLevel (-20.0);
        rig.runBlock (24);
        ASSERT_EQ (rig.band.mainFilter.currentGain, 0.0);
        rig.runBlock (24);
        const double g = -rig.band.followerOut;
        ASSERT_LT (g, -1.0);
        if (hq)
        {
            // 24 of the ramp's 48 steps: half-way, still moving.
            EXPECT_NEAR (rig.band.mainFilter.currentGain, g / 2.0, 1e-9);
            EXPECT_TRUE (rig.band.mainFilter.isRamping());
        }
        else
        {
            EXPECT_EQ (rig.band.mainFilter.currentGain, g);
            EXPECT_FALSE (rig.band.mainFilter.isRamping());
        }
    }
}

TEST (Gain, SwitchingTheDynamicFunctionOffReturnsToTheStaticGain)
{
    BandRig rig;
    rig.params.gain = 3.0;
    holdTenDecibels (rig);
    ASSERT_NEAR (rig.band.mainFilter.currentGain, -7.0, 1e-4);

    rig.band.setDynamicOn (false);
    rig.band.updateForBlock();
    rig.band.mainFilter.updateForBlock (rig.main);
    rig.band.mainFilter.process<false> (rig.main); // the band paths run only the filter now
    EXPECT_EQ (rig.band.mainFilter.currentGain, 3.0);
}

namespace
{
// Band 0's automatic attack and release handlers bound to the automatable tree.
struct AutoTimes
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree{ processor, nullptr, "OstrivoParameters",
                                             createParameterLayout() };
    juce::OwnedArray<OneParaVals> noModels;

    void bind (Band& band)
    {
        auto p = [this] (const char* id) { return tree.getParameter (juce::String (id) + "00"); };
        band.attackHandler.bind (noModels, "Attack", p ("attack"), p ("targetAttackParam"),
                                 p ("attackPeakSmoothParam"), p ("attackRmsSmoothParam"),
                                 p ("attackMixParam"), p ("autoAttack"));
        band.releaseHandler.bind (noModels, "Release", p ("release"), p ("targetReleaseParam"),
                                  p ("releasePeakSmoothParam"), p ("releaseRmsSmoothParam"),
                                  p ("releaseMixParam"), p ("autoRelease"));
    }

    void setPlain (const juce::String& id, float v)
    {
        auto* param = tree.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (v));
    }
};
} // namespace

TEST (Bypass, BypassedBandLeavesTheAudioButMovesItsFollowerAndFeedsTheAutomaticTimes)
{
    BandRig rig;
    AutoTimes times;
    times.bind (rig.band);
    times.setPlain ("targetAttackParam00", 20.0f);
    times.setPlain ("attackMixParam00", 0.42f);
    auto* mainTime = rig.band.attackHandler.getMainPara();
    mainTime->setValueNotifyingHost (mainTime->convertTo0to1 (200.0f));

    rig.params.gain = 6.0;
    rig.setComputer (-40.0, 0.0, 2.0);
    rig.sideSine.amplitude = amplitudeForLevel (-20.0); // reduction 10 dB
    rig.mainSine.amplitude = 0.5;
    juce::AudioBuffer<double> expected (2, rig.k);
    for (int block = 0; block < 50; ++block)
    {
        Sine copy = rig.mainSine;
        copy.fill (expected, rig.k);
        rig.runBlock<true>();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < rig.k; ++i)
                ASSERT_EQ (rig.main.getSample (ch, i), expected.getSample (ch, i));
    }
    EXPECT_NEAR (rig.band.followerOut, 10.0, 1e-4);
    EXPECT_NEAR (rig.band.mainFilter.currentGain, -4.0, 1e-4);
    EXPECT_FALSE (rig.band.attackHandler.isUpdatePending()); // not fed while AUTO is off

    // AUTO attack on, one more bypassed block, the crest detector's first step from rest:
    // peak level 20 log10 (0.1414) = -17 dB, reduction 10 dB: peak state max(10, 0.1 x -17) =
    // 10, RMS state 0.1 x 10 = 1, crest 10: 200 + 0.42 x (20 - 200) x (1 - 1/10) = 131.96 ms.
    rig.band.setAutoAttack (true);
    rig.runBlock<true>();
    EXPECT_NEAR (rig.band.attackHandler.crestTime.load(), 131.96f, 0.01f);
    EXPECT_TRUE (rig.band.attackHandler.isUpdatePending());
    EXPECT_FALSE (rig.band.releaseHandler.isUpdatePending());
    EXPECT_EQ (rig.band.releaseHandler.crestTime.load(), 0.0f);
}

TEST (AutoTimes, SwitchingAutomaticTimesOnKeepsTheManualTimeAndHandsOverTheFrequency)
{
    BandRig rig;
    rig.band.setAttack (35.0);
    rig.band.setRelease (420.0);
    rig.band.mainFilter.setFreq (2500.0);
    rig.band.setAutoAttack (true);
    rig.band.setAutoRelease (true);
    EXPECT_EQ (rig.band.manualAttack.load(), 35.0);
    EXPECT_EQ (rig.band.manualRelease.load(), 420.0);
    EXPECT_EQ (rig.band.attackHandler.freq.load(), 2500.0f);
    EXPECT_EQ (rig.band.releaseHandler.freq.load(), 2500.0f);

    rig.band.setAttack (5.0);
    rig.band.setAutoAttack (false);
    EXPECT_EQ (rig.band.manualAttack.load(), 35.0);
    EXPECT_FALSE (rig.band.isAutoAttack.load());
}
