// Writes a band's manual attack (or release) time back into its parameter 20 ms after automatic
// attack (release) is switched off. One object per band and time, made with the band listener:
// scheduling allocates nothing and may happen on any thread, the write happens on the message
// thread, and destroying the object (or cancel) withdraws a write that has not happened yet. A
// preset load or host-state restore that begins in between withdraws it too: the times it brought
// stay.
#pragma once

#include "dsp/chore/RealtimeAsyncUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace qvp
{
class DelayedTimeRestore : private qvdsp::chore::RealtimeAsyncUpdater, private juce::Timer
{
public:
    static constexpr juce::uint32 kDelayMs = 20;

    /** treeReplacementCount: the preset manager's count of tree replacements begun so far. */
    DelayedTimeRestore (juce::RangedAudioParameter* parameterToRestore,
                        const std::atomic<juce::uint32>& treeReplacementCount);
    ~DelayedTimeRestore() override;

    /** Any thread: the parameter takes valueMs about 20 ms from now. */
    void schedule (double valueMs) noexcept;

    /** Any thread: no write happens for what was scheduled before. */
    void cancel() noexcept;

    bool isScheduled() const noexcept { return scheduled.load(); }

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;

    juce::RangedAudioParameter* parameter;
    const std::atomic<juce::uint32>& replacements;
    std::atomic<juce::uint32> replacementsWhenScheduled{ 0 };
    std::atomic<double> value{ 0.0 };
    std::atomic<juce::uint32> scheduledAt{ 0 };
    std::atomic<bool> scheduled{ false };
};
} // namespace qvp
