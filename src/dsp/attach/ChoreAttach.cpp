/*
 * Connects two parameter trees to the engine: the constructor caches the band gain values,
 * registers for every listed ID and pushes the defaults through parameterChanged(), which sends
 * each change to the matching controller or analyzer setting. The three spectrum switches each
 * keep a mode in an atomic state (0 off, 1 on, 2 frozen), which the speed setting reads, so that a
 * frozen input keeps a decay base of 1. Scale multiplies every band's stored gain and writes the
 * result to the filters.
 */
#include "dsp/attach/ChoreAttach.h"

#include <cmath>

namespace qvp
{
template <typename FloatType>
ChoreAttach<FloatType>::ChoreAttach (juce::AudioProcessor&,
                                     juce::AudioProcessorValueTreeState& tree,
                                     juce::AudioProcessorValueTreeState& treeNA,
                                     Controller<FloatType>& engine)
    : parameters (tree)
    , parametersNA (treeNA)
    , controller (engine)
{
    // sweepScale() reads the band gains through these pointers.
    for (size_t b = 0; b < kBandNum; ++b)
        gains[b] = parameters.getRawParameterValue (appendSuffix ("gain", b));

    for (const auto* id : kIDs)
        parameters.addParameterListener (id, this);
    for (const auto* id : kNAIDs)
        parametersNA.addParameterListener (id, this);

    // The engine starts from the parameters' defaults.
    const std::array<float, 18> defaults{
        0.0f, 10.0f, 20.0f, 1.0f, 0.0f, 100.0f, 0.0f, 0.0f,  1.0f,
        0.0f, 1.0f,  1.0f,  0.0f, 2.0f, 3.0f,   1.0f, 0.36f, 3.6f
    };
    // The defaults are used in the order of kIDs, then kNAIDs, so the array has to follow that
    // order.
    size_t k = 0;
    for (const auto* id : kIDs)
        parameterChanged (id, defaults[k++]);
    for (const auto* id : kNAIDs)
        parameterChanged (id, defaults[k++]);
}

template <typename FloatType>
ChoreAttach<FloatType>::~ChoreAttach()
{
    // The listeners are removed so that the trees stop calling into this object once it is gone.
    for (const auto* id : kIDs)
        parameters.removeParameterListener (id, this);
    for (const auto* id : kNAIDs)
        parametersNA.removeParameterListener (id, this);
}

template <typename FloatType>
void ChoreAttach<FloatType>::parameterChanged (const juce::String& id, float v)
{
    auto& c = controller;
    // Truncates the value and clamps it into [0, size - 1]: 2.7 with size 3 gives 2, -1 gives 0
    // and 5 gives 2.
    auto index = [] (float value, size_t size)
    { return juce::jlimit<size_t> (0, size - 1, size_t (std::max (0.0f, value))); };

    if (id == "side_chain")
        c.isSideChainOn.exchange (v > 0.5f);
    else if (id == "dyn_lookahead")
    {
        // The parameter is in milliseconds and the delay is set in seconds: 5 gives 0.005.
        c.lookaheadDelay.setDelay (double (v) / 1000.0);
        c.triggerAsyncUpdate();
    }
    else if (id == "dyn_rms")
        for (auto& band : c.bands)
            band.setRmsSeconds (double (v) / 1000.0);
    else if (id == "effect_on")
        c.isEffectOn.exchange (v > 0.5f);
    else if (id == "phase_flip")
        c.isPhaseFlip.exchange (v > 0.5f);
    else if (id == "scale")
        sweepScale (v);
    else if (id == "output_gain")
        c.outputGain.setGain (v > -240.0f ? FloatType (std::pow (10.0, double (v) * 0.05))
                                          : FloatType (0));
    else if (id == "filter_structure")
        c.filterStructure.exchange (int (v));
    else if (id == "dyn_hq")
        for (auto& band : c.bands)
            band.setHQ (v > 0.5f);
    else if (id == "zero_latency")
    {
        c.isZeroLatency.exchange (v > 0.5f);
        c.triggerAsyncUpdate();
    }
    else if (id == "fft_pre_on")
        switchSpectrum (0, preState, v);
    else if (id == "fft_post_on")
        switchSpectrum (1, postState, v);
    else if (id == "fft_side_on")
        switchSpectrum (2, sideState, v);
    else if (id == "fft_speed")
    {
        // Inputs in mode 2 are skipped, so their decay base stays at 1 and their falling levels
        // stay frozen.
        const float decay = kFFTSpeedDecays[index (v, kFFTSpeedDecays.size())];
        fftSpeedDecay.exchange (decay);
        const std::array<const std::atomic<int>*, 3> states{ &preState, &postState, &sideState };
        for (size_t input = 0; input < 3; ++input)
            if (states[input]->load() != 2)
                c.prePostAnalyzer.core.setDecayRate (input, decay);
    }
    else if (id == "fft_tilt")
        c.prePostAnalyzer.core.setTiltSlope (kFFTTilts[index (v, kFFTTilts.size())]);
    else if (id == "conflict_on")
        c.conflictAnalyzer.setON (v > 0.5f);
    else if (id == "conflict_strength")
        c.conflictAnalyzer.setConflictStrength (double (v));
    else if (id == "conflict_scale")
        c.conflictAnalyzer.setConflictScale (double (v));
}

template <typename FloatType>
void ChoreAttach<FloatType>::switchSpectrum (size_t input, std::atomic<int>& state,
                                             float v) noexcept
{
    auto& analyzer = controller.prePostAnalyzer;
    const int mode = int (v);
    if (mode == 0)
        analyzer.setInputOn (input, false);
    else if (mode == 1 || mode == 2)
    {
        // Only a switch up from mode 0 turns the input on. Mode 2 uses a decay base of 1, which
        // freezes falling levels.
        if (state.load() == 0)
            analyzer.setInputOn (input, true);
        analyzer.core.setDecayRate (input, mode == 2 ? 1.0f : fftSpeedDecay.load());
    }
    // The mode is stored last, and the "fft_speed" branch reads it. A mode other than 0, 1 or 2
    // changes nothing except this state.
    state.exchange (mode);
}

template <typename FloatType>
void ChoreAttach<FloatType>::sweepScale (float v) noexcept
{
    // The parameter is a percentage. With a band gain of 6 and v = 50, the scaled gain is 3,
    // snapped into kGainRange.
    const float s = v / 100.0f;
    for (size_t b = 0; b < kBandNum; ++b)
    {
        const float scaled = kGainRange.snapToLegalValue (gains[b]->load() * s);
        controller.mainParams[b].gain.exchange (double (scaled));
        auto& filter = controller.bands[b].mainFilter;
        filter.gain.exchange (FloatType (scaled));
        // Sets the flag after the new gain has been stored, so that the filter updates with it.
        filter.toUpdatePara.exchange (true);
        controller.idealFilters[b].setGainIfMoved (double (scaled));
        controller.plainIdealFilters[b].setGain (double (scaled));
    }
}

template class ChoreAttach<double>;
} // namespace qvp
