// Runs the calling (message) thread's JUCE message loop in tests, where
// MessageManager::runDispatchLoopUntil is not compiled (modal loops are off).
#pragma once

#include <functional>

namespace juce
{
// The message loop's single step, which runDispatchLoopUntil itself runs.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
/** Dispatches messages until done() or timeoutMs has passed; returns done(). */
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs = 2000);

/** Dispatches messages for about ms milliseconds. */
void pumpMessagesFor (int ms);
} // namespace testsupport
