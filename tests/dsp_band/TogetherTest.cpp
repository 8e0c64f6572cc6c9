// Bands whose detection filters run side by side before their main filters
// (DynamicBand::processTogether) play exactly as bands that each run process in turn.
#include "BandRig.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using namespace bandtest;

namespace
{
// Each band takes one entry of the frequency table in the constructor, so this count and that
// table must stay the same length.
constexpr size_t kBands = 7; // an odd count: pairs of registers and one filter alone

// Two chains built with the same hq flag start in identical states, which lets the test run one
// band by band and the other together and compare them exactly.
struct Chain
{
    std::array<std::unique_ptr<BandRig>, kBands> rigs;

    // Settings vary with the index so no two bands match: gains alternate +6 dB (even b) and -4 dB
    // (odd b), the threshold is -40 + b dB (band 6 at -34), the main Q runs 0.5 to 2.9, the side Q
    // runs 0.7 to 2.5, and only band 3 is isBoom.
    explicit Chain (bool hq)
    {
        const double freqs[] = { 50.0, 180.0, 700.0, 1000.0, 3000.0, 9000.0, 17000.0 };
        for (size_t b = 0; b < kBands; ++b)
        {
            // Two detection channels, to match the two-channel side buffer the test feeds.
            rigs[b] = std::make_unique<BandRig> (48000.0, 2);
            auto& band = rigs[b]->band;
            rigs[b]->params.gain = b % 2 == 0 ? 6.0 : -4.0;
            band.mainFilter.setFreq (freqs[b]);
            band.mainFilter.setQ (0.5 + 0.4 * double (b));
            band.sideFilter.setFreq (freqs[b]);
            band.sideFilter.setQ (0.7 + 0.3 * double (b));
            rigs[b]->setComputer (-40.0 + double (b), 0.1, 4.0);
            band.setAttack (2.0);
            band.setRelease (20.0);
            band.setRmsSeconds (0.003);
            band.setHQ (hq);
            band.isBoom = b == 3;
        }
    }
};
} // namespace

// Both chains get the same side buffer and the same main audio, because mainB is copied from mainA
// before any band runs, so any difference can only come from the two processing paths; ASSERT_EQ
// demands exactly equal doubles and stops at the first mismatch.
TEST (Together, DetectionFiltersSideBySidePlayAsEachBandInTurn)
{
    for (const bool hq : { false, true })
    {
        SCOPED_TRACE (hq ? "HQ" : "not HQ");
        Chain inTurn (hq), together (hq);
        juce::AudioBuffer<double> mainA (2, 48), mainB (2, 48), side (2, 48);
        juce::Random random (5);
        for (int block = 0; block < 300; ++block)
        {
            // Noise whose level changes every 6 blocks; a NaN once, which the detectors drop.
            const double level = (block / 6) % 3 == 0 ? 0.5 : (block / 6) % 3 == 1 ? 0.003 : 0.05;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 48; ++i)
                {
                    mainA.setSample (ch, i, random.nextDouble() - 0.5);
                    // Main and side draws alternate sample by sample, so both chains must consume
                    // the random stream in this order; for example, block 100 gives 100 / 6 = 16
                    // and 16 % 3 = 1, so its level is 0.003.
                    side.setSample (ch, i, level * (random.nextDouble() - 0.5));
                }
            if (block == 100)
                side.setSample (1, 7, std::nan (""));
            mainB.makeCopyOf (mainA);

            // The in-turn bands run in series on one buffer, each band filtering what the one
            // before it left.
            for (auto& rig : inTurn.rigs)
            {
                rig->band.updateForBlock();
                rig->band.mainFilter.updateForBlock (mainA);
                rig->band.process<false> (mainA, side);
            }

            std::array<Band*, kBands> bands{};
            for (size_t b = 0; b < kBands; ++b)
            {
                bands[b] = &together.rigs[b]->band;
                bands[b]->updateForBlock();
                bands[b]->mainFilter.updateForBlock (mainB);
            }
            // Every band's block updates are done before this single call, as in the in-turn loop
            // where each band updates just before it processes.
            Band::processTogether<false> (bands.data(), kBands, mainB, side);

            for (size_t b = 0; b < kBands; ++b)
                ASSERT_EQ (inTurn.rigs[b]->band.mainFilter.currentGain,
                           together.rigs[b]->band.mainFilter.currentGain)
                    << "block " << block << ", band " << b;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 48; ++i)
                    ASSERT_EQ (mainA.getSample (ch, i), mainB.getSample (ch, i))
                        << "block " << block << ", channel " << ch << ", sample " << i;
        }
        // The detectors did move the gains.
        EXPECT_NE (inTurn.rigs[0]->band.mainFilter.currentGain, 6.0);
    }
}
