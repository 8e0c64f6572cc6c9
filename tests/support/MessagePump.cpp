/*
 * Steps the message loop one message at a time until a condition holds or the timeout passes,
 * sleeping a millisecond whenever the queue is empty.
 */
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

namespace testsupport
{
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32 (timeoutMs);
    while (!done())
    {
        // At the deadline, done() is asked once more, so a condition met by the last message still
        // counts.
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

void pumpMessagesFor (int ms)
{
    pumpMessagesUntil ([] { return false; }, ms);
}
} // namespace testsupport
