// A parameter listener that owns its registration: it calls a function with the parameter's new
// (denormalised) value on every change and removes itself from the tree when it is destroyed. The
// function runs on whatever thread writes the parameter; construct and destroy on the thread that
// owns the listener (usually the message thread, or the processor's constructing thread).
#pragma once

#include "params/ParameterRefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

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

/** Adds to `listeners` one listener for each band and each binding of a table: a binding names a
    member of BandParameterRefs (`parameter`) and a handler of Owner (`apply`), which is called with
    the band and the parameter's new value. */
template <typename Owner, typename Binding, size_t N>
void listenToEachBand (const ParameterRefs& refs, const std::array<Binding, N>& bindings,
                       Owner& owner,
                       std::vector<std::unique_ptr<ScopedParameterListener>>& listeners)
{
    listeners.reserve (listeners.size() + kBandNum * N);
    for (size_t b = 0; b < kBandNum; ++b)
        for (const auto& binding : bindings)
            listeners.push_back (std::make_unique<ScopedParameterListener> (
                refs.bands[b].*binding.parameter,
                [&owner, b, apply = binding.apply] (float v) { (owner.*apply) (b, v); }));
}
} // namespace qvp
