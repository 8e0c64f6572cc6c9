// Ties each band's "bypass" and "active" together, with or without an editor: switching bypass
// off activates an inactive band, and deactivating a band returns eleven of its parameters (solo,
// side solo, dynamics, threshold, knee, attack, release, bypass, type, slope, routing) to their
// defaults, each within a gesture, unless the band is active again by then. A preset load or
// host-state restore brings its own flags and values: nothing is requested while the trees are
// replaced, and a request made before a replacement begins is withdrawn by it. One object for the
// eight bands, made by the processor after the engine's listeners.
//
// Threads: the listeners run on whatever thread writes the two parameters, the audio thread
// included (it stores and flags only); the writes on the message thread. Construct and destroy on
// the message thread (destruction withdraws pending writes).
#pragma once

#include "dsp/chore/RealtimeAsyncUpdater.h"
#include "params/ParamDefs.h"
#include "params/ParameterRefs.h"
#include "params/ScopedParameterListener.h"
#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace qvp
{
class ResetAttach : private qvdsp::chore::RealtimeAsyncUpdater
{
public:
    ResetAttach (const ParameterRefs& refs, const qvstate::PresetManager& presetManager);
    ~ResetAttach() override;

private:
    enum Request : int
    {
        none,
        activate,
        reset
    };

    /** Any thread: "bypass" (activate) or "active" (reset) of the band took value. */
    void request (size_t band, Request request, float value) noexcept;
    void handleAsyncUpdate() override;

    const ParameterRefs& refs;
    const qvstate::PresetManager& presetManager;
    /** Per band: the latest request, and the replacement count when it was made. */
    std::array<std::atomic<int>, kBandNum> requests{};
    std::array<std::atomic<juce::uint32>, kBandNum> replacementsWhenRequested{};
    /** Last: they go first. */
    std::vector<std::unique_ptr<ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE (ResetAttach)
};
} // namespace qvp
