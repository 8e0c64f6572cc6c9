// The global listener: carries the global switches and amounts (side chain, lookahead, RMS window,
// effect, phase flip, scale, output gain, filter structure, dynamics quality, zero latency) and the
// analyzer settings into the engine.
// Threads: parameterChanged on whichever thread changes a parameter (it allocates nothing; the
// latency report it asks for runs on the message thread); construction and destruction on the
// message thread.
#pragma once

#include "dsp/Controller.h"

#include <array>

namespace qvp
{
template <typename FloatType>
class ChoreAttach : public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr std::array<float, 6> kFFTSpeedDecays{ 0.9f, 0.93f, 0.95f, 0.98f, 0.99f, 1.0f };
    static constexpr std::array<float, 5> kFFTTilts{ 0.0f, 1.5f, 3.0f, 4.5f, 6.0f };

    ChoreAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                 juce::AudioProcessorValueTreeState& parametersNA,
                 Controller<FloatType>& controller);
    ~ChoreAttach() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    static constexpr std::array<const char*, 10> kIDs{ "side_chain",  "dyn_lookahead",    "dyn_rms",
                                                       "effect_on",   "phase_flip",       "scale",
                                                       "output_gain", "filter_structure", "dyn_hq",
                                                       "zero_latency" };
    static constexpr std::array<const char*, 8> kNAIDs{ "fft_pre_on",        "fft_post_on",
                                                        "fft_side_on",       "fft_speed",
                                                        "fft_tilt",          "conflict_on",
                                                        "conflict_strength", "conflict_scale" };

    void switchSpectrum (size_t input, std::atomic<int>& state, float v) noexcept;
    void sweepScale (float v) noexcept;

    juce::AudioProcessorValueTreeState& parameters;
    juce::AudioProcessorValueTreeState& parametersNA;
    Controller<FloatType>& controller;
    std::atomic<float> fftSpeedDecay{ 0.95f };
    std::atomic<int> preState{ 1 }, postState{ 1 }, sideState{ 0 };
    std::array<std::atomic<float>*, kBandNum> gains{};

    JUCE_DECLARE_NON_COPYABLE (ChoreAttach)
};

extern template class ChoreAttach<double>;
} // namespace qvp
