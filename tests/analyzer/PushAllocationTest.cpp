// The audio thread's push into both analyzers allocates nothing.
#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

TEST (AnalyzerPush, TheCounterSeesAnAllocation)
{
    if (!testsupport::allocationCountingAvailable())
        GTEST_SKIP() << "the counting allocator is off under the sanitizer";
    long counted = 0;
    {
        const testsupport::AllocationCounter counter;
        std::vector<int> values (16);
        values[3] = 7;
        // The count is taken while the vector is still alive.
        counted = counter.count();
        volatile int sink = values[3];
        EXPECT_EQ (sink, 7);
    }
    EXPECT_EQ (counted, 1);
}

// Both analyzers are prepared at 48 kHz and switched on, so each push takes the path that writes
// samples into the FIFOs.
TEST (AnalyzerPush, AllocatesNothing)
{
    if (!testsupport::allocationCountingAvailable())
        GTEST_SKIP() << "the counting allocator is off under the sanitizer";
    qvdsp::analyzer::PrePostFFTAnalyzer<double> prePost (12);
    qvdsp::analyzer::ConflictAnalyzer<double> conflict (12);
    prePost.prepare (48000.0);
    conflict.prepare (48000.0);
    prePost.setInputOn (2, true);
    prePost.setON (true);
    conflict.setON (true);

    juce::AudioBuffer<double> pre (2, 480), post (2, 480), side (2, 480);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 480; ++n)
        {
            pre.setSample (ch, n, std::sin (0.01 * n));
            post.setSample (ch, n, std::sin (0.02 * n));
            side.setSample (ch, n, std::sin (0.03 * n));
        }

    // Enough blocks to fill the FIFOs and run into the dropping of what does not fit.
    for (int block = 0; block < 20; ++block)
    {
        // The copies are refreshed from isON before each push, so every push runs with both
        // analyzers on.
        prePost.isONCopy = prePost.isON.load();
        conflict.isONCopy = conflict.isON.load();
        if (block == 5)
            prePost.setInputOn (0, false); // the next push resets the spectra

        // A counter per block starts each block's count at zero and covers only the two pushes.
        const testsupport::AllocationCounter counter;
        prePost.push (pre, post, side);
        conflict.push (post, side);
        EXPECT_EQ (counter.count(), 0) << "block " << block;
    }
    // Twenty blocks of 480 give 9600 samples, more than either FIFO holds, so both end full; the
    // later blocks show that dropping the overflow allocates nothing either.
    EXPECT_EQ (prePost.core.abstractFifo.getFreeSpace(), 0);
    EXPECT_EQ (conflict.core.abstractFifo.getFreeSpace(), 0);
}
