// The solo listener: keeps at most one band's filter soloed, either its main filter ("solo") or
// its detection filter ("side_solo"), tells the engine which, and re-announces the solo when the
// soloed band's filter changes so that the audio thread retunes the solo filter.
// Threads: parameterChanged on whichever thread changes a parameter (it allocates nothing);
// construction and destruction on the message thread.
#pragma once

#include "dsp/Controller.h"
#include "dsp/chore/ParaUpdater.h"

#include <array>
#include <memory>

namespace qvp
{
template <typename FloatType>
class SoloAttach : public juce::AudioProcessorValueTreeState::Listener
{
public:
    SoloAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                Controller<FloatType>& controller);
    ~SoloAttach() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    static constexpr std::array<const char*, 7> kIDs{ "f_type", "freq", "Q",        "side_freq",
                                                      "side_Q", "solo", "side_solo" };

    juce::AudioProcessorValueTreeState& parameters;
    Controller<FloatType>& controller;
    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, kBandNum> soloUpdaters, sideSoloUpdaters;
    std::atomic<size_t> soloIdx{ 0 };
    std::atomic<bool> soloSide{ false };

    JUCE_DECLARE_NON_COPYABLE (SoloAttach)
};

extern template class SoloAttach<double>;
} // namespace qvp
