// The scoped parameter listener: it hears its own parameter's changes as plain values and none
// once it is gone.
#include "params/ParameterLayouts.h"
#include "params/ScopedParameterListener.h"
#include "processor/DummyProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST (ScopedParameterListener, HearsItsParameterUntilItIsDestroyed)
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (processor, nullptr, "OstrivoParameters",
                                             createParameterLayout());
    std::vector<float> heard;
    // The listener is bound to one identifier and hands its callback the plain value, not the
    // normalised one.
    auto listener = std::make_unique<qvp::ScopedParameterListener> (
        tree, "gain00", [&] (float v) { heard.push_back (v); });
    auto* gain = tree.getParameter ("gain00");
    auto* other = tree.getParameter ("gain01");

    // Sent normalised through the range, so a callback receiving 6 shows the conversion back to
    // plain; the change to gain01 must not reach it.
    gain->setValueNotifyingHost (gain->convertTo0to1 (6.0f));
    other->setValueNotifyingHost (other->convertTo0to1 (3.0f));
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_NEAR (heard[0], 6.0f, 1e-3f);

    // Destroying the listener detaches it: later changes leave heard at one entry.
    listener.reset();
    gain->setValueNotifyingHost (gain->convertTo0to1 (-6.0f));
    EXPECT_EQ (heard.size(), 1u);
}
