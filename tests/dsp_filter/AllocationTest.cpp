// Processing allocates nothing: every structure, with and without ramps, and the splitters.
#include "FilterHarness.h"
#include "dsp/splitter/LRSplitter.h"
#include "dsp/splitter/MSSplitter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace filtertest;
using testsupport::AllocationCounter;
namespace qf = qvdsp::filter;

TEST (Allocation, ProcessingAndSplittingAllocateNothing)
{
    if (!testsupport::allocationCountingAvailable())
        GTEST_SKIP() << "the counting allocator is off under the sanitizer";
    for (const int structure : { qf::serialMode, qf::svfMode, qf::parallelMode })
        for (const int type : { qf::peak, qf::lowShelf, qf::lowPass, qf::bandPass })
        {
            Filter f;
            setUp (f, 48000.0, { type, 8, 1000.0, 6.0, 1.0, structure }, 48);
            juce::AudioBuffer<double> block (2, 48);
            block.clear();
            block.setSample (0, 0, 1.0);
            qvdsp::splitter::LRSplitter<double> lr;
            qvdsp::splitter::MSSplitter<double> ms;

            // The counter starts only after the filter, buffer and splitters exist, so their setup
            // allocations are left out and only the twenty processing blocks are counted.
            const AllocationCounter counter;
            for (int i = 0; i < 20; ++i)
            {
                // Parameter changes land in different blocks (a retune at 2, a new order and type
                // at 6, a gain ramp at 10, an immediate gain at 12), so each kind of update must
                // also be absorbed without allocating.
                if (i == 2)
                {
                    f.setFreq (3000.0);
                    f.setGain (-6.0);
                    f.setQ (3.0);
                }
                if (i == 6)
                {
                    f.setOrder (16);
                    f.setFilterType (qf::highShelf);
                }
                if (i == 10)
                    f.rampGainTo (3.0);
                if (i == 12)
                    f.setGainNow (0.0);
                f.updateForBlock (block);
                // A filter in parallel form processes into its own buffer rather than the shared
                // block.
                auto& target = f.isParallelForm ? f.getOwnBuffer() : block;
                // Even blocks use process<false> and odd ones process<true>, so both
                // instantiations are covered.
                if (i % 2 == 0)
                    f.process<false> (target);
                else
                    f.process<true> (target);
                lr.split (block);
                ms.split (block);
                ms.combine (block);
            }
            EXPECT_EQ (counter.count(), 0) << "structure " << structure << " type " << type;
        }
}

TEST (Allocation, TheCounterSeesAllocations)
{
    if (!testsupport::allocationCountingAvailable())
        GTEST_SKIP() << "the counting allocator is off under the sanitizer";
    const AllocationCounter counter;
    // Checks that the replaced operator new really counts, so the zero expected above means
    // something; at least one is required, since the buffer may allocate more than once.
    auto* p = new juce::AudioBuffer<double> (2, 16);
    delete p;
    EXPECT_GE (counter.count(), 1);
}
