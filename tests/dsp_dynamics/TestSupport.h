// Helpers of the dynamics tests: the shipped tables, and the shared message pump and allocation
// counter under the names these tests use.
#pragma once

#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <juce_core/juce_core.h>

namespace testing_support
{
using testsupport::allocationCountingAvailable;
using testsupport::pumpMessagesFor;
using testsupport::pumpMessagesUntil;
using ScopedAllocationCounter = testsupport::AllocationCounter;

/** The text of a file of assets/ in the source tree. */
juce::String readAsset (const juce::String& fileName);
} // namespace testing_support
