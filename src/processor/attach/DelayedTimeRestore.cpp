#include "processor/attach/DelayedTimeRestore.h"

namespace qvp
{
DelayedTimeRestore::DelayedTimeRestore (juce::RangedAudioParameter* parameterToRestore,
                                        const std::atomic<juce::uint32>& treeReplacementCount)
    : parameter (parameterToRestore)
    , replacements (treeReplacementCount)
{
}

DelayedTimeRestore::~DelayedTimeRestore()
{
    cancelPendingUpdate();
    stopTimer();
}

void DelayedTimeRestore::schedule (double valueMs) noexcept
{
    value.exchange (valueMs);
    replacementsWhenScheduled.exchange (replacements.load());
    scheduledAt.exchange (juce::Time::getMillisecondCounter());
    scheduled.exchange (true);
    triggerAsyncUpdate();
}

void DelayedTimeRestore::cancel() noexcept
{
    scheduled.exchange (false);
    cancelPendingUpdate();
}

void DelayedTimeRestore::handleAsyncUpdate()
{
    if (!scheduled.load())
        return;
    // The delivery to this thread already took part of the delay.
    const auto elapsed = juce::Time::getMillisecondCounter() - scheduledAt.load();
    startTimer (int (elapsed >= kDelayMs ? 1 : kDelayMs - elapsed));
}

void DelayedTimeRestore::timerCallback()
{
    stopTimer();
    if (!scheduled.exchange (false) || parameter == nullptr)
        return;
    // A preset or host state loaded since brought its own time.
    if (replacements.load() != replacementsWhenScheduled.load())
        return;
    // As a user would set it, so that the host records it.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (float (value.load())));
    parameter->endChangeGesture();
}
} // namespace qvp
