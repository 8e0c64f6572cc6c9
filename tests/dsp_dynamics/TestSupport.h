// Helpers of the dynamics tests: the message pump, the allocation counter and the shipped tables.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace testing_support
{
/** Runs the message loop of this (the message) thread until done() or timeoutMs has passed.
    Returns done(). */
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 2000);

/** Runs the message loop for about ms milliseconds. */
void pumpMessagesFor (int ms);

/** True where the counting allocator is in place (not under AddressSanitizer). */
bool allocationCountingAvailable();

/** Counts heap allocations (operator new and the malloc family) made on this thread between
    construction and allocations(). */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    long allocations() const;

private:
    long start;
};

/** The text of a file of assets/ in the source tree. */
juce::String readAsset (const juce::String& fileName);
} // namespace testing_support
