// Ties a band's "bypass" and "active" together: switching bypass off activates the band, and
// deactivating the band returns eleven of its parameters (solo, side solo, dynamics, threshold,
// knee, attack, release, bypass, type, slope, routing) to their defaults, each within a gesture.
// Threads: parameterChanged on whatever thread writes the two parameters (it only stores and
// flags); the writes on the message thread. Construct and destroy on the message thread.
#pragma once

#include "dsp/chore/RealtimeAsyncUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace qvpanel
{
class ResetAttach : public juce::AudioProcessorValueTreeState::Listener,
                    private qvdsp::chore::RealtimeAsyncUpdater
{
public:
    ResetAttach (size_t band, juce::AudioProcessorValueTreeState& parameters,
                 juce::AudioProcessorValueTreeState& parametersNA);
    ~ResetAttach() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    void handleAsyncUpdate() override;

    size_t band;
    juce::AudioProcessorValueTreeState& parameters;
    juce::AudioProcessorValueTreeState& parametersNA;
    std::atomic<bool> toActivate{ false };

    JUCE_DECLARE_NON_COPYABLE (ResetAttach)
};
} // namespace qvpanel
