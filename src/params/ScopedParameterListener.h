// A parameter listener that owns its registration: it calls a function with the parameter's new
// (denormalised) value on every change and removes itself from the tree when it is destroyed. The
// function runs on whatever thread writes the parameter; construct and destroy on the thread that
// owns the listener (usually the message thread, or the processor's constructing thread).
#pragma once

#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace qvp
{
class ScopedParameterListener final : private juce::AudioProcessorValueTreeState::Listener
{
public:
    using Callback = std::function<void (float newValue)>;

    ScopedParameterListener (juce::AudioProcessorValueTreeState& tree,
                             const juce::String& parameterID, Callback onChange);
    /** Listens to the referenced parameter in its tree. */
    ScopedParameterListener (const ParameterRef& parameter, Callback onChange);
    ~ScopedParameterListener() override;

    ScopedParameterListener (const ScopedParameterListener&) = delete;
    ScopedParameterListener& operator= (const ScopedParameterListener&) = delete;

    const juce::String& getParameterID() const noexcept { return id; }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState& tree;
    const juce::String id;
    const Callback callback;
};
} // namespace qvp
