// The band's per-block calls allocate nothing, whatever changes between blocks.
#include "BandRig.h"

#include "params/ParameterLayouts.h"
#include "processor/DummyProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace bandtest;
using testsupport::AllocationCounter;
using testsupport::allocationCountingAvailable;

// Counting starts only after setup. It then covers 120 blocks with settings changed between them,
// in both mono and stereo detection, and the count must stay zero.
TEST (Allocation, RefreshAndProcessAllocateNothing)
{
    // Without counting, a zero count would prove nothing, so the test skips instead of passing.
    if (!allocationCountingAvailable())
        GTEST_SKIP() << "the counting allocator is off under AddressSanitizer";

    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree{ processor, nullptr, "OstrivoParameters",
                                             createParameterLayout() };
    juce::OwnedArray<OneParaVals> noModels;
    // Looks up band 0's parameters, whose ids carry the suffix "00".
    auto p = [&tree] (const char* id) { return tree.getParameter (juce::String (id) + "00"); };

    for (const int detectionChannels : { 1, 2 })
    {
        BandRig rig (48000.0, detectionChannels);
        rig.band.attackHandler.bind (noModels, "Attack", p ("attack"), p ("targetAttackParam"),
                                     p ("attackPeakSmoothParam"), p ("attackRmsSmoothParam"),
                                     p ("attackMixParam"), p ("autoAttack"));
        rig.band.releaseHandler.bind (noModels, "Release", p ("release"), p ("targetReleaseParam"),
                                      p ("releasePeakSmoothParam"), p ("releaseRmsSmoothParam"),
                                      p ("releaseMixParam"), p ("autoRelease"));
        rig.params.gain = 4.0;
        rig.setComputer (-30.0, 0.2, 3.0);
        rig.mainSine.amplitude = 0.3;
        rig.sideSine.amplitude = 0.2;
        rig.band.setAttack (20.0);
        rig.band.setRelease (200.0);
        rig.band.setAutoAttack (true);
        rig.band.setAutoRelease (true);

        // Constructed after binding, preparing and the first settings, so allocations made there
        // are not counted; only the loop is measured.
        const AllocationCounter counter;
        for (int block = 0; block < 120; ++block)
        {
            // Each listed block changes one thing before it runs: HQ, RMS window length, filter
            // frequency, structure mode, boom direction with a new computer, or silence on the
            // detection input.
            switch (block)
            {
                case 10:
                    rig.band.setHQ (true);
                    break;
                case 20:
                    rig.band.setRmsSeconds (0.03);
                    break;
                case 30:
                    rig.band.setRmsSeconds (0.004);
                    rig.band.mainFilter.setFreq (3000.0);
                    break;
                case 40:
                    rig.band.setStructureMode (qvdsp::filter::parallelMode);
                    break;
                case 50:
                    rig.band.isBoom = true;
                    rig.setComputer (-50.0, 0.5, 8.0);
                    break;
                case 60:
                    rig.band.setStructureMode (qvdsp::filter::serialMode);
                    rig.band.setHQ (false);
                    break;
                case 70:
                    rig.sideSine.amplitude = 0.0;
                    break;
                default:
                    break;
            }
            // Every third block runs bypassed at full length. Other blocks divisible by 7 run 17
            // samples, shorter than k, so the buffers shrink and must grow back without
            // reallocating. For example, block 7 runs 17 samples, while block 21 is bypassed.
            if (block % 3 == 0)
                rig.runBlock<true>();
            else
                rig.runBlock<false> (block % 7 == 0 ? 17 : rig.k);
        }
        EXPECT_EQ (counter.count(), 0) << detectionChannels << " detection channels";
    }
}

// Checks that the counter registers at least one allocation, here from a 2 × 64 buffer, so the
// zero in the test above is meaningful.
TEST (Allocation, TheCounterSeesAllocations)
{
    if (!allocationCountingAvailable())
        GTEST_SKIP();
    const AllocationCounter counter;
    juce::AudioBuffer<double> buffer (2, 64);
    EXPECT_GE (counter.count(), 1);
}
