/*
 * Binds each global and analyzer parameter to a handler that turns its value into the form the
 * engine takes. The constructor builds a table of parameter and handler pairs, registers one
 * listener for each pair, and then applies every current value. The three spectrum states and
 * fftSpeedDecay are shared by switchSpectrum and setSpectrumSpeed, so an input in mode 2 keeps its
 * decay of 1.0 when the speed changes. The destructor drops the listeners before any other member
 * goes.
 */
#include "processor/attach/ChoreAttach.h"

#include <cmath>

namespace qvp
{
namespace
{
/** A choice parameter's value as an index into a list of size entries. */
size_t choiceIndex (float value, size_t size) noexcept
{
    // Negative values clamp to 0, fractions truncate, and values past the end clamp to the last
    // entry: 2.7 with size 6 gives 2, and 9 gives 5.
    return juce::jlimit<size_t> (0, size - 1, size_t (std::max (0.0f, value)));
}
} // namespace

template <typename FloatType>
ChoreAttach<FloatType>::ChoreAttach (const ParameterRefs& refsToUse, Controller<FloatType>& engine)
    : refs (refsToUse)
    , controller (engine)
{
    // Pairs a parameter with the member handler that receives its value. The parameter is held by
    // reference, so the table copies nothing.
    struct Binding
    {
        const ParameterRef& parameter;
        void (ChoreAttach::*apply) (float value);
    };
    const auto& global = refs.globals;
    const auto& na = refs.na;
    // In the order the engine takes the values at construction.
    const Binding bindings[]{
        { global.sideChain,
          &ChoreAttach::template forwardSwitch<&Controller<FloatType>::setSideChainOn> },
        { global.dynLookahead, &ChoreAttach::setLookahead },
        { global.dynRms, &ChoreAttach::setRms },
        { global.effectOn,
          &ChoreAttach::template forwardSwitch<&Controller<FloatType>::setEffectOn> },
        { global.phaseFlip,
          &ChoreAttach::template forwardSwitch<&Controller<FloatType>::setPhaseFlip> },
        { global.scale, &ChoreAttach::sweepScale },
        { global.globalMix, &ChoreAttach::setMix },
        { global.outputGain, &ChoreAttach::setOutputGain },
        { global.filterStructure, &ChoreAttach::setFilterStructure },
        { global.dynHQ,
          &ChoreAttach::template forwardSwitch<&Controller<FloatType>::setDynamicsHQ> },
        { global.zeroLatency,
          &ChoreAttach::template forwardSwitch<&Controller<FloatType>::setZeroLatency> },
        { na.fftPreOn, &ChoreAttach::setPreSpectrum },
        { na.fftPostOn, &ChoreAttach::setPostSpectrum },
        { na.fftSideOn, &ChoreAttach::setSideSpectrum },
        { na.fftSpeed, &ChoreAttach::setSpectrumSpeed },
        { na.fftTilt, &ChoreAttach::setSpectrumTilt },
        { na.conflictOn, &ChoreAttach::setConflictOn },
        { na.conflictStrength, &ChoreAttach::setConflictStrength },
        { na.conflictScale, &ChoreAttach::setConflictScale },
    };

    // One listener per binding, so reserving here means the vector grows only once.
    listeners.reserve (std::size (bindings));
    for (const auto& binding : bindings)
        listeners.push_back (std::make_unique<ScopedParameterListener> (
            binding.parameter, [this, apply = binding.apply] (float v) { (this->*apply) (v); }));

    // Listeners are registered first and current values applied after, so a change made between
    // the two steps still reaches the engine.
    for (const auto& binding : bindings)
        (this->*binding.apply) (binding.parameter.get());
}

template <typename FloatType>
ChoreAttach<FloatType>::~ChoreAttach()
{
    // The handlers use everything else: the listeners go first.
    listeners.clear();
}

template <typename FloatType>
void ChoreAttach<FloatType>::setLookahead (float v) noexcept
{
    // Converts milliseconds to seconds: 5 ms becomes 0.005.
    controller.setLookaheadSeconds (double (v) / 1000.0);
}

template <typename FloatType>
void ChoreAttach<FloatType>::setRms (float v) noexcept
{
    controller.setRmsSeconds (double (v) / 1000.0);
}

template <typename FloatType>
void ChoreAttach<FloatType>::setOutputGain (float v) noexcept
{
    // Converts decibels to linear gain as 10^(dB/20): -6 dB gives about 0.501. At or below -240 dB
    // the gain is exactly 0.
    controller.setOutputGain (v > -240.0f ? FloatType (std::pow (10.0, double (v) * 0.05))
                                          : FloatType (0));
}

template <typename FloatType>
void ChoreAttach<FloatType>::setMix (float v) noexcept
{
    controller.setMix (double (v));
}

template <typename FloatType>
void ChoreAttach<FloatType>::setFilterStructure (float v) noexcept
{
    // Truncates the choice value to its integer index.
    controller.setFilterStructure (int (v));
}

template <typename FloatType>
void ChoreAttach<FloatType>::setSpectrumSpeed (float v) noexcept
{
    // Stored so that switchSpectrum can reuse the chosen decay when an input returns to mode 1.
    // For example, index 3 gives a decay of 0.98.
    const float decay = kFFTSpeedDecays[choiceIndex (v, kFFTSpeedDecays.size())];
    fftSpeedDecay.exchange (decay);
    const std::array<const std::atomic<int>*, 3> states{ &preState, &postState, &sideState };
    // Inputs in mode 2 keep the decay of 1.0 that switchSpectrum set for them.
    for (size_t input = 0; input < 3; ++input)
        if (states[input]->load() != 2)
            controller.setSpectrumDecay (input, decay);
}

template <typename FloatType>
void ChoreAttach<FloatType>::setSpectrumTilt (float v) noexcept
{
    controller.setSpectrumTilt (kFFTTilts[choiceIndex (v, kFFTTilts.size())]);
}

template <typename FloatType>
void ChoreAttach<FloatType>::setConflictOn (float v) noexcept
{
    controller.setConflictOn (v > 0.5f);
}

template <typename FloatType>
void ChoreAttach<FloatType>::setConflictStrength (float v) noexcept
{
    controller.setConflictStrength (double (v));
}

template <typename FloatType>
void ChoreAttach<FloatType>::setConflictScale (float v) noexcept
{
    controller.setConflictScale (double (v));
}

template <typename FloatType>
void ChoreAttach<FloatType>::switchSpectrum (size_t input, std::atomic<int>& state,
                                             float v) noexcept
{
    // Mode 0 turns the input off, mode 1 uses the chosen decay, and mode 2 uses a decay of 1.0.
    // The engine is told to turn the input on only when it was off before. Any other mode leaves
    // the engine as it is, but the mode is still recorded.
    const int mode = int (v);
    if (mode == 0)
        controller.setSpectrumOn (input, false);
    else if (mode == 1 || mode == 2)
    {
        if (state.load() == 0)
            controller.setSpectrumOn (input, true);
        controller.setSpectrumDecay (input, mode == 2 ? 1.0f : fftSpeedDecay.load());
    }
    state.exchange (mode);
}

template <typename FloatType>
void ChoreAttach<FloatType>::sweepScale (float v) noexcept
{
    // The eight gains reach the audio together.
    const auto change = controller.holdChanges();
    // Scale is a percentage, and each band's own gain is multiplied by it and snapped to
    // kGainRange. For example, a gain of 12 at a scale of 50 gives 6.
    const float s = v / 100.0f;
    for (size_t b = 0; b < kBandNum; ++b)
        controller.setGain (b, double (kGainRange.snapToLegalValue (refs.bands[b].gain.get() * s)));
}

// The only instantiation; the header declares it extern, so other files do not instantiate it
// themselves.
template class ChoreAttach<double>;
} // namespace qvp
