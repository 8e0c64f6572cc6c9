// qvdsp::chore::ParaUpdater: changes one host parameter the way a user would, inside a change
// gesture on the message thread, on behalf of code that runs on any thread. Made once per
// parameter; update() only stores the value and raises a flag, so it is safe on the audio thread.
// Threads: update on any thread; updateSync and handleAsyncUpdate on the message thread; construct
// and destroy on the message thread (destruction cancels a pending update).
#pragma once

#include "dsp/chore/RealtimeAsyncUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>

namespace qvdsp::chore
{
class ParaUpdater : public RealtimeAsyncUpdater
{
public:
    /** Binds to tree's parameter parameterID, which must exist. */
    ParaUpdater (juce::AudioProcessorValueTreeState& tree, const std::string& parameterID);
    ~ParaUpdater() override;

    /** Any thread: the parameter is set to normalisedValue (0 ... 1) shortly afterwards, on the
        message thread. Calls before that delivery collapse into one with the last value. */
    void update (float normalisedValue) noexcept;

    /** Message thread, before the first update: a value handed over before this count moved is
        dropped instead of delivered. Given the preset manager's count of tree replacements, a
        preset load or host-state restore withdraws what was still on its way. */
    void dropWhenCountMoves (const std::atomic<juce::uint32>& count) noexcept;

    /** Message thread: sets the parameter now, within a gesture; the pending value is kept. */
    void updateSync (float normalisedValue);

    /** Message thread: begin gesture, set the pending value notifying the host, end gesture. */
    void handleAsyncUpdate() override;

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

private:
    void setWithinGesture (float normalisedValue);

    juce::RangedAudioParameter* parameter;
    std::atomic<float> value{ 0.0f };
    const std::atomic<juce::uint32>* dropCount = nullptr;
    std::atomic<juce::uint32> dropCountAtUpdate{ 0 };
};
} // namespace qvdsp::chore
