// Switches a band's "dynamic_on" off after its "f_type" became a type that cannot be dynamic (low
// pass, high pass, notch, band pass), the way a user would: on the message thread, within one
// change gesture, with or without an editor. One per band, made with the band listener.
//
// Threads: request on any thread, the audio thread included (it stores and raises a flag, nothing
// more); the write on the message thread; construct and destroy on the message thread (destruction
// withdraws a pending write). A replacement of the saved trees (a preset load or a host-state
// restore) that begins before the write withdraws it: the trees bring their own "dynamic_on".
#pragma once

#include "dsp/chore/RealtimeAsyncUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace qvp
{
class DynamicOffFollowUp : private qvdsp::chore::RealtimeAsyncUpdater
{
public:
    /** dynamicOn: the band's "dynamic_on"; filterType: the raw value of its "f_type";
        treeReplacementCount: the preset manager's count of tree replacements begun so far. */
    DynamicOffFollowUp (juce::RangedAudioParameter* dynamicOn, const std::atomic<float>* filterType,
                        const std::atomic<juce::uint32>& treeReplacementCount);
    ~DynamicOffFollowUp() override;

    /** Whether a band of this filter type is kept static. */
    static bool cannotBeDynamic (int filterType) noexcept
    {
        return filterType >= 3 && filterType <= 6;
    }

    /** Any thread, after "f_type" changed to a type that cannot be dynamic: if the band is dynamic
        now, its "dynamic_on" goes off shortly afterwards on the message thread, unless the type
        has changed back to one that can be dynamic by then. */
    void request() noexcept;

    bool isPending() const noexcept { return isUpdatePending(); }

private:
    void handleAsyncUpdate() override;
    bool isDynamic() const noexcept;

    juce::RangedAudioParameter* dynamicOn;
    const std::atomic<float>* filterType;
    const std::atomic<juce::uint32>& replacements;
    std::atomic<juce::uint32> replacementsWhenRequested{ 0 };
};
} // namespace qvp
