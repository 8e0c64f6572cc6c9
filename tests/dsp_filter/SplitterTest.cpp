// Left/right and mid/side views of a two-channel block.
#include "dsp/splitter/LRSplitter.h"
#include "dsp/splitter/MSSplitter.h"

#include <gtest/gtest.h>

namespace qs = qvdsp::splitter;

namespace
{
// Both channels hold uniform noise in [-1, 1). The seed makes the data reproducible for each
// length.
juce::AudioBuffer<double> noise (int length, int seed)
{
    juce::AudioBuffer<double> b (2, length);
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            b.setSample (ch, i, random.nextDouble() * 2.0 - 1.0);
    return b;
}
} // namespace

TEST (Splitter, LeftRightViewsReferToTheChannelsAndChangeNothing)
{
    for (const int length : { 1, 7, 48 })
    {
        auto block = noise (length, length);
        // This copy is taken before the split so that the checks below can show the split wrote
        // nothing.
        const juce::AudioBuffer<double> original (block);
        qs::LRSplitter<double> lr;
        lr.split (block);
        ASSERT_EQ (lr.lBuffer.getNumChannels(), 1);
        ASSERT_EQ (lr.rBuffer.getNumSamples(), length);
        // Equal pointers show that the views alias the block's channels rather than copying them.
        EXPECT_EQ (lr.lBuffer.getReadPointer (0), block.getReadPointer (0));
        EXPECT_EQ (lr.rBuffer.getReadPointer (0), block.getReadPointer (1));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                EXPECT_EQ (block.getSample (ch, i), original.getSample (ch, i));
        // Zeroing the right view must silence channel 1 of the block itself.
        lr.rBuffer.applyGain (0.0); // the views write into the block
        EXPECT_EQ (block.getMagnitude (1, 0, length), 0.0);
    }
}

TEST (Splitter, MidSideSplitThenCombineIsTheIdentity)
{
    for (const int length : { 1, 7, 480 })
    {
        auto block = noise (length, 3 * length);
        const juce::AudioBuffer<double> original (block);
        qs::MSSplitter<double> ms;
        ms.split (block);
        ASSERT_EQ (ms.mBuffer.getNumSamples(), length);
        // Mid and side are written in place over channels 0 and 1.
        EXPECT_EQ (ms.mBuffer.getReadPointer (0), block.getReadPointer (0));
        EXPECT_EQ (ms.sBuffer.getReadPointer (0), block.getReadPointer (1));
        for (int i = 0; i < length; ++i)
        {
            const double l = original.getSample (0, i), r = original.getSample (1, i);
            EXPECT_NEAR (ms.mBuffer.getSample (0, i), (l + r) / 2.0, 1e-16);
            EXPECT_NEAR (ms.sBuffer.getSample (0, i), (l - r) / 2.0, 1e-16);
        }
        ms.combine (block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                EXPECT_NEAR (block.getSample (ch, i), original.getSample (ch, i), 4e-16);
    }
}

TEST (Splitter, EqualAndOppositeChannels)
{
    // With equal channels, (v + v) / 2 is exactly v and v - v is exactly zero, so exact equality
    // can be required.
    juce::AudioBuffer<double> block (2, 3);
    const double v[] = { 0.5, -0.25, 0.75 };
    for (int i = 0; i < 3; ++i)
    {
        block.setSample (0, i, v[i]);
        block.setSample (1, i, v[i]);
    }
    qs::MSSplitter<double> ms;
    ms.split (block);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (ms.mBuffer.getSample (0, i), v[i]);
        EXPECT_EQ (ms.sBuffer.getSample (0, i), 0.0);
    }
    ms.combine (block);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (block.getSample (0, i), v[i]);
        EXPECT_EQ (block.getSample (1, i), v[i]);
        // Negating channel 1 after the combine sets up the opposite case, where mid is exactly
        // zero and side is exactly v.
        block.setSample (1, i, -v[i]);
    }
    ms.split (block);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (ms.mBuffer.getSample (0, i), 0.0);
        EXPECT_EQ (ms.sBuffer.getSample (0, i), v[i]);
    }
}
