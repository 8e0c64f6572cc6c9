// The processor's three parameter trees on a stand-in processor, with their references: for tests
// of the parameter model that need no engine. Message thread.
#pragma once

#include "params/ParameterLayouts.h"
#include "params/ParameterRefs.h"
#include "processor/DummyProcessor.h"

namespace testsupport
{
struct ParameterTrees
{
    qvstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState parameters{ processor, nullptr, "OstrivoParameters",
                                                   createParameterLayout() };
    juce::AudioProcessorValueTreeState parametersNA{ processor, nullptr, "OstrivoParametersNA",
                                                     createNAParameterLayout() };
    juce::AudioProcessorValueTreeState state{ processor, nullptr, "OstrivoState",
                                              createStateParameterLayout() };
    const qvp::ParameterRefs refs = qvp::makeParameterRefs (parameters, parametersNA, state);
};
} // namespace testsupport
