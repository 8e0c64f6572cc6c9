// The global listener: carries the global switches and amounts (side chain, lookahead, RMS window,
// effect, phase flip, scale, mix, output gain, filter structure, dynamics quality, zero latency)
// and the analyzer settings into the engine. Each parameter reaches it through one binding of a
// table. Threads: the handlers run on whichever thread changes a parameter (they allocate nothing;
// the latency report they ask for runs on the message thread); construction and destruction on the
// message thread.
#pragma once

#include "dsp/Controller.h"
#include "params/ParameterRefs.h"
#include "params/ScopedParameterListener.h"

#include <array>
#include <memory>
#include <vector>

namespace qvp
{
template <typename FloatType>
class ChoreAttach
{
public:
    static constexpr std::array<float, 6> kFFTSpeedDecays{ 0.9f, 0.93f, 0.95f, 0.98f, 0.99f, 1.0f };
    static constexpr std::array<float, 5> kFFTTilts{ 0.0f, 1.5f, 3.0f, 4.5f, 6.0f };

    /** The engine starts from the values the parameters hold now. */
    ChoreAttach (const ParameterRefs& refs, Controller<FloatType>& controller);
    ~ChoreAttach();

private:
    /** A handler that passes a switch (on above 0.5) on to one of the engine's setters. */
    template <void (Controller<FloatType>::*setter) (bool) noexcept>
    void forwardSwitch (float v) noexcept
    {
        (controller.*setter) (v > 0.5f);
    }
    void setLookahead (float v) noexcept;
    void setRms (float v) noexcept;
    void sweepScale (float v) noexcept;
    void setMix (float v) noexcept;
    void setOutputGain (float v) noexcept;
    void setFilterStructure (float v) noexcept;
    void setPreSpectrum (float v) noexcept { switchSpectrum (0, preState, v); }
    void setPostSpectrum (float v) noexcept { switchSpectrum (1, postState, v); }
    void setSideSpectrum (float v) noexcept { switchSpectrum (2, sideState, v); }
    void setSpectrumSpeed (float v) noexcept;
    void setSpectrumTilt (float v) noexcept;
    void setConflictOn (float v) noexcept;
    void setConflictStrength (float v) noexcept;
    void setConflictScale (float v) noexcept;

    void switchSpectrum (size_t input, std::atomic<int>& state, float v) noexcept;

    const ParameterRefs& refs;
    Controller<FloatType>& controller;
    std::atomic<float> fftSpeedDecay{ 0.95f };
    std::atomic<int> preState{ 1 }, postState{ 1 }, sideState{ 0 };
    /** Last: they go first, before anything a handler uses. */
    std::vector<std::unique_ptr<ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE (ChoreAttach)
};

extern template class ChoreAttach<double>;
} // namespace qvp
