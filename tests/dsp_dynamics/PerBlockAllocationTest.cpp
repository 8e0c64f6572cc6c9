// Every call the audio thread makes into these units allocates nothing once prepared.
#include "ParamFixture.h"
#include "TestSupport.h"
#include "dsp/auto/OneParaVals.h"
#include "dsp/auto/OstrivoParaHandler.h"
#include "dsp/delay/DelayRing.h"
#include "dsp/delay/SampleDelay.h"
#include "dsp/output/DryWetStage.h"
#include "dsp/output/GainStage.h"

#include <gtest/gtest.h>

TEST (PerBlockAllocation, AudioThreadCallsAllocateNothing)
{
    if (!testing_support::allocationCountingAvailable())
        GTEST_SKIP() << "no counting allocator under the address sanitizer";

    constexpr double fs = 48000.0;
    constexpr int hostMaximum = 512;
    const juce::dsp::ProcessSpec hostSpec{ fs, hostMaximum, 2 };
    const juce::dsp::ProcessSpec subSpec{ fs, 48, 2 };

    SampleDelay<double> lookahead;
    // The maximum is set before prepare. The later 0.01 s delay is 480 samples at 48 kHz, within
    // 961.
    lookahead.setMaximumDelayInSamples (961);
    lookahead.prepare (hostSpec);

    DelayRing<double> ring;
    // Four channels, matching the work buffer the ring later processes.
    ring.setHostSpec ({ fs, hostMaximum, 4 });
    ring.prepare (DelayRing<double>::subBlockSizeFor (fs));

    qvdsp::GainStage<double> outputGain;
    outputGain.prepare (subSpec);

    qvdsp::DryWetStage<double> mixer;
    // The maximum wet latency is 961 + 48 = 1009, which covers the 528 set later.
    mixer.prepare (hostSpec, 961 + 48);

    juce::ValueTree crestFreqTree ("CrestFreqParams");
    crestFreqTree.appendChild (OneParaVals::createModelTree ("Attack", 4), nullptr);
    juce::OwnedArray<OneParaVals> paraVals;
    paraVals.add (new OneParaVals ("Attack", crestFreqTree.getChild (0), 4));
    // The model is loaded before counting begins, so its allocation is not counted.
    OneParaVals::loadModelText (crestFreqTree.getChild (0),
                                testing_support::readAsset ("def_att.xml"));

    ParamTree params;
    auto p = [&params] (const char* id) { return &params.param (id); };
    OstrivoParaHandler handler (paraVals, "Attack", p ("attack00"), p ("targetAttackParam00"),
                                p ("attackPeakSmoothParam00"), p ("attackRmsSmoothParam00"),
                                p ("attackMixParam00"), p ("autoAttack00"));

    juce::AudioBuffer<double> work (4, hostMaximum);
    work.clear();
    juce::dsp::AudioBlock<double> workBlock (work);
    auto main = workBlock.getSubsetChannelBlock (0, 2);

    long allocations = -1;
    {
        // Only the per-block calls run inside the counter; all of the setup above happens outside
        // it.
        testing_support::ScopedAllocationCounter counter;
        lookahead.setDelay (0.01);
        outputGain.setGain (2.0);
        mixer.setWetLatency (528);
        for (int block = 0; block < 20; ++block)
        {
            // Alternating 512 and 7 samples covers both full and short host blocks.
            const int n = block % 2 == 0 ? hostMaximum : 7;
            paraVals[0]->adoptNewValues();
            auto mainPart = main.getSubBlock (0, static_cast<size_t> (n));
            // The dry copy is taken before the lookahead delays mainPart in place.
            mixer.pushDrySamples (mainPart);
            lookahead.process (mainPart);
            ring.process (work, n,
                          [&] (juce::AudioBuffer<double>& sub)
                          {
                              juce::dsp::AudioBlock<double> subBlock (sub);
                              // Output gain sees only the first two of the sub-block's four
                              // channels.
                              outputGain.process (subBlock.getSubsetChannelBlock (0, 2));
                              handler.updateCrestTime (-6.0f, 3.0f);
                          });
            // Setting the mix is done on every block to show that the setter allocates nothing
            // either.
            mixer.setWetMixProportion (0.5);
            mixer.mixWetSamples (mainPart);
        }
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);
}
