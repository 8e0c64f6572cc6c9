// A band that nobody hears runs only its detector (detectOnly): its follower, gain and ramps move
// exactly as when the whole band runs bypassed, and once it has caught up on the audio it missed
// (catchUpMain) it plays again without a click.
#include "BandRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace bandtest;

namespace
{
enum Signal
{
    steadySine,   // the gain settles and holds
    steppingSine, // -60 and -10 dB by turns every 7 blocks
    noiseBursts,  // noise whose level changes every 5 blocks
    silenceThenLoud
};

struct RestCase
{
    Signal signal;
    bool hq;
    int detectionChannels;
    double attackMs, releaseMs;
    bool piecewise; // blocks cut into pieces of 20 and 28 samples, as with zero latency
};

std::string describe (const RestCase& c)
{
    return "signal " + std::to_string (int (c.signal)) + (c.hq ? ", HQ" : ", not HQ") + ", "
           + std::to_string (c.detectionChannels) + " detection channels, attack "
           + std::to_string (c.attackMs) + ", release " + std::to_string (c.releaseMs)
           + (c.piecewise ? ", in pieces" : "");
}

/** A band as the engine would set it: +6 dB peak at 1 kHz, Q 1, threshold -40 dB, ratio 4. */
void setUpBand (BandRig& rig, const RestCase& c)
{
    rig.params.gain = 6.0;
    rig.band.mainFilter.setFreq (1000.0);
    rig.band.mainFilter.setQ (1.0);
    rig.band.sideFilter.setFreq (1000.0);
    rig.setComputer (-40.0, 0.1, 4.0);
    rig.band.setAttack (c.attackMs);
    rig.band.setRelease (c.releaseMs);
    rig.band.setRmsSeconds (0.005);
    rig.band.setHQ (c.hq);
}

double sideAmplitude (Signal s, int block)
{
    switch (s)
    {
        case steadySine:
            return amplitudeForLevel (-20.0);
        case steppingSine:
            return amplitudeForLevel ((block / 7) % 2 == 0 ? -60.0 : -10.0);
        case noiseBursts:
            return 0.02 + 0.3 * double ((block / 5) % 3);
        case silenceThenLoud:
        default:
            return block < 90 ? 0.0 : 0.5;
    }
}

/** Fills one block of main (noise) and detection signal for block index b. */
void fillBlock (const RestCase& c, int b, int n, juce::Random& random, Sine& sine,
                juce::AudioBuffer<double>& main, juce::AudioBuffer<double>& side)
{
    main.setSize (2, n, false, false, true);
    side.setSize (c.detectionChannels, n, false, false, true);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            main.setSample (ch, i, random.nextDouble() - 0.5);
    const double amplitude = sideAmplitude (c.signal, b);
    if (c.signal == noiseBursts)
    {
        for (int ch = 0; ch < c.detectionChannels; ++ch)
            for (int i = 0; i < n; ++i)
                side.setSample (ch, i, amplitude * (random.nextDouble() * 2.0 - 1.0));
    }
    else
    {
        sine.amplitude = amplitude;
        sine.fill (side, n);
    }
}

void expectSameDynamics (const Band& a, const Band& b)
{
    EXPECT_EQ (a.followerOut, b.followerOut);
    EXPECT_EQ (a.rmsSum, b.rmsSum);
    EXPECT_EQ (a.partialLength, b.partialLength);
    EXPECT_EQ (a.mainFilter.currentGain, b.mainFilter.currentGain);
    EXPECT_EQ (a.mainFilter.targetGain, b.mainFilter.targetGain);
    EXPECT_EQ (a.mainFilter.gainRampCount, b.mainFilter.gainRampCount);
    EXPECT_EQ (a.sideFilter.sections[0].s1, b.sideFilter.sections[0].s1);
    EXPECT_EQ (a.sideFilter.sections[0].s2, b.sideFilter.sections[0].s2);
}

void expectRestingFollowsTheFullBand (const RestCase& c)
{
    SCOPED_TRACE (describe (c));
    BandRig full (48000.0, c.detectionChannels), resting (48000.0, c.detectionChannels);
    setUpBand (full, c);
    setUpBand (resting, c);

    juce::Random random (11);
    Sine sine;
    juce::AudioBuffer<double> main, side, copy;
    std::vector<juce::AudioBuffer<double>> missed;
    const int pieces[] = { 20, 28 };
    double peak = 0.0, worstAtResume = 0.0, worstLate = 0.0;

    constexpr int playing = 30, bypassed = 120, again = 60;
    for (int b = 0; b < playing + bypassed + again; ++b)
    {
        const bool isBypassed = b >= playing && b < playing + bypassed;
        const bool resumes = b == playing + bypassed;
        if (resumes)
        {
            int count = 0;
            for (auto& block : missed)
                count += block.getNumSamples();
            resting.band.startCatchUp (count);
            for (auto& block : missed)
                resting.band.catchUpMain (block);
            resting.band.finishCatchUp();
        }

        for (int p = 0; p < (c.piecewise ? 2 : 1); ++p)
        {
            const int n = c.piecewise ? pieces[p] : 48;
            fillBlock (c, b, n, random, sine, main, side);
            copy.makeCopyOf (main);
            for (auto* rig : { &full, &resting })
            {
                auto& block = rig == &full ? main : copy;
                rig->band.updateForBlock();
                rig->band.mainFilter.updateForBlock (block);
                if (!isBypassed)
                    rig->band.process<false> (block, side);
                else if (rig == &full)
                    rig->band.process<true> (block, side);
                else
                {
                    rig->band.detectOnly (side);
                    missed.emplace_back().makeCopyOf (block);
                }
            }
            if (isBypassed)
                continue;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const double d = std::abs (main.getSample (ch, i) - copy.getSample (ch, i));
                    peak = std::max (peak, std::abs (main.getSample (ch, i)));
                    if (b >= playing + bypassed && b < playing + bypassed + 5)
                        worstAtResume = std::max (worstAtResume, d);
                    if (b >= playing + bypassed + 40)
                        worstLate = std::max (worstLate, d);
                }
        }
        expectSameDynamics (full.band, resting.band);
        if (::testing::Test::HasFailure())
            return;
    }
    ASSERT_GT (peak, 0.0);
    // Caught up on every block it missed, each from where its ramps stood, the band plays on as
    // if it had run bypassed all along.
    EXPECT_EQ (worstAtResume, 0.0);
    EXPECT_EQ (worstLate, 0.0);
}

/** Caught up only on the missed blocks' audio, at the gain it has when it plays again (what it
    rested through has gone), the band still plays again without a click: the difference left
    comes only from how the gain moved over the last milliseconds and dies away with the filter's
    own decay. */
void expectHeldCatchUpIsClickFree (const RestCase& c)
{
    SCOPED_TRACE (describe (c));
    BandRig full (48000.0, c.detectionChannels), resting (48000.0, c.detectionChannels);
    setUpBand (full, c);
    setUpBand (resting, c);
    juce::Random random (5);
    Sine sine;
    juce::AudioBuffer<double> main, side, copy;
    std::vector<juce::AudioBuffer<double>> missed;
    double peak = 0.0, worstAtResume = 0.0, worstLate = 0.0;
    constexpr int bypassed = 120, again = 60;
    for (int b = 0; b < bypassed + again; ++b)
    {
        if (b == bypassed)
            for (auto& block : missed)
                resting.band.catchUpMain (block); // no startCatchUp: nothing was kept
        fillBlock (c, b, 48, random, sine, main, side);
        copy.makeCopyOf (main);
        for (auto* rig : { &full, &resting })
        {
            auto& block = rig == &full ? main : copy;
            rig->band.updateForBlock();
            rig->band.mainFilter.updateForBlock (block);
            if (b >= bypassed)
                rig->band.process<false> (block, side);
            else if (rig == &full)
                rig->band.process<true> (block, side);
            else
            {
                rig->band.detectOnly (side);
                rig->band.finishCatchUp(); // forgets where the ramps stood
                missed.emplace_back().makeCopyOf (block);
            }
        }
        for (int ch = 0; ch < 2 && b >= bypassed; ++ch)
            for (int i = 0; i < 48; ++i)
            {
                const double d = std::abs (main.getSample (ch, i) - copy.getSample (ch, i));
                peak = std::max (peak, std::abs (main.getSample (ch, i)));
                worstAtResume = b < bypassed + 5 ? std::max (worstAtResume, d) : worstAtResume;
                worstLate = b >= bypassed + 40 ? std::max (worstLate, d) : worstLate;
            }
    }
    ASSERT_GT (peak, 0.0);
    EXPECT_LE (worstAtResume, (c.signal == steadySine ? 1.0e-6 : 0.05) * peak);
    EXPECT_LE (worstLate, 1.0e-6 * peak);
}
} // namespace

TEST (Resting, TheDetectorAloneMovesTheGainAsTheBypassedBandAndPlaysAgainWithoutAClick)
{
    const RestCase cases[] = {
        { steadySine, false, 2, 0.0, 0.0, false },
        { steadySine, true, 1, 10.0, 100.0, false },
        { steppingSine, false, 2, 10.0, 100.0, false },
        { steppingSine, true, 2, 1.0, 20.0, false },
        { noiseBursts, false, 1, 5.0, 50.0, true },
        { noiseBursts, true, 2, 0.0, 0.0, true },
        { silenceThenLoud, true, 2, 10.0, 300.0, false },
        { silenceThenLoud, false, 2, 1.0, 1.0, true },
    };
    for (const auto& c : cases)
        expectRestingFollowsTheFullBand (c);
}

TEST (Resting, CaughtUpAtTheGainItHasNowTheBandStillPlaysAgainWithoutAClick)
{
    const RestCase cases[] = { { steadySine, false, 2, 0.0, 0.0, false },
                               { steppingSine, true, 2, 1.0, 20.0, false },
                               { noiseBursts, false, 1, 5.0, 50.0, false } };
    for (const auto& c : cases)
        expectHeldCatchUpIsClickFree (c);
}
