// The processor's three parameter trees on a stand-in processor, with their references: for tests
// of the parameter model that need no engine. Message thread.
#pragma once

#include "params/ParameterRefs.h"
#include "support/SavedTrees.h"

namespace testsupport
{
struct ParameterTrees : SavedTrees
{
    juce::AudioProcessorValueTreeState state{ processor, nullptr, "OstrivoState",
                                              createStateParameterLayout() };
    const qvp::ParameterRefs refs = qvp::makeParameterRefs (parameters, parametersNA, state);
};
} // namespace testsupport
