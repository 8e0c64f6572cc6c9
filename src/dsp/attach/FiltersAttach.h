// The band listener: carries every per-band parameter change into the engine, and owns three
// behaviours of a band: the dynamic link (the detection filter follows the band's filter), "Flux"
// (knee width, threshold offset and ratio set together from the link curves, and the Q-to-threshold
// coupling), and the restore of the manual attack and release times when automatic attack or
// release is switched off. None of these follow-ups moves a parameter while a preset load or a
// host-state restore replaces the trees: the document brings every value it holds, and follow-ups
// scheduled before the replacement are withdrawn.
//
// Threads: parameterChanged runs on whichever thread changes a parameter, the audio thread
// included; it stores atomics, raises flags and triggers pre-made updaters, and allocates nothing.
// Construction and destruction on the message thread, while both trees exist.
#pragma once

#include "dsp/Controller.h"
#include "dsp/attach/DelayedTimeRestore.h"
#include "dsp/attach/DynamicOffFollowUp.h"
#include "dsp/chore/ParaUpdater.h"
#include "dsp/link/LinkCurveDesigner.h"
#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace qvp
{
template <typename FloatType>
class FiltersAttach : public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** The per-band parameters this listener follows, and the values the engine starts from. */
    static constexpr std::array<const char*, 21> kIDs{
        "bypass",     "f_type",          "slope",      "freq",      "gain",
        "Q",          "lr_type",         "dynamic_on", "threshold", "thresholdDelta",
        "knee_width", "ratio",           "side_freq",  "attack",    "release",
        "side_Q",     "single_dyn_link", "dr_type",    "flux",      "autoAttack",
        "autoRelease"
    };
    static constexpr std::array<float, 21> kDefaultVs{
        1.0f, 0.0f,    0.0f,   1000.0f, 0.0f,   0.707f, 0.0f, 1.0f, 0.0f, 0.0f, 0.25f,
        4.0f, 1000.0f, 100.0f, 500.0f,  0.707f, 0.0f,   0.0f, 0.5f, 0.0f, 0.0f
    };

    FiltersAttach (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                   juce::AudioProcessorValueTreeState& parametersNA,
                   Controller<FloatType>& controller, qvstate::PresetManager& presetManager);
    ~FiltersAttach() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Hands the detection filter's frequency and Q that follow the band's filter to the
        updaters of "side_freq" and "side_Q". */
    void updateLinkedSide (size_t band) noexcept;

    /** While set (message thread: the preset box around a load), switching automatic attack or
        release off schedules no restore of the manual time. */
    bool skipManualRestore = false;

    std::array<float, LinkCurveDesigner::kTableSize> kneeCurve{}, thresholdCurve{}, ratioCurve{},
        qCurve{};

private:
    struct BandParameters
    {
        juce::RangedAudioParameter* kneeWidth = nullptr;
        juce::RangedAudioParameter* thresholdDelta = nullptr;
        juce::RangedAudioParameter* ratio = nullptr;
        juce::RangedAudioParameter* q = nullptr;
        juce::RangedAudioParameter* qThreshDelta = nullptr;
    };

    void switchAutomaticTime (size_t band, bool isAttack, float value) noexcept;
    /** True while the trees are replaced: no follow-up may move a parameter then. */
    bool followUpsHeld() const noexcept;
    bool restoresHeld() const noexcept;
    void linkRule (size_t band) noexcept;

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    juce::AudioProcessorValueTreeState& parametersNA;
    Controller<FloatType>& controller;
    qvstate::PresetManager& presetManager;

    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, kBandNum> sideFreqUpdaters,
        sideQUpdaters;
    /** Send what "Flux" set on to the host (see parameterChanged). */
    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, kBandNum> kneeWidthUpdaters,
        thresholdDeltaUpdaters, ratioUpdaters;
    std::array<std::unique_ptr<DelayedTimeRestore>, kBandNum> attackRestores, releaseRestores;
    /** Keep low pass, high pass, notch and band pass bands static. */
    std::array<std::unique_ptr<DynamicOffFollowUp>, kBandNum> dynamicOffFollowUps;
    std::array<BandParameters, kBandNum> bandParameters;
    std::atomic<float>* scale = nullptr;
    std::array<std::atomic<bool>, kBandNum> singleDynLink{};

    JUCE_DECLARE_NON_COPYABLE (FiltersAttach)
};

extern template class FiltersAttach<double>;
} // namespace qvp
