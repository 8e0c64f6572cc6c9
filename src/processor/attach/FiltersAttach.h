// The band listener: carries every per-band parameter change into the engine, and owns three
// behaviours of a band: the dynamic link (the detection filter follows the band's filter), "Flux"
// (knee width, threshold offset and ratio set together from the link curves, and the Q-to-threshold
// coupling), and the restore of the manual attack and release times when automatic attack or
// release is switched off. None of these follow-ups moves a parameter while a preset load or a
// host-state restore replaces the trees: the document brings every value it holds, and follow-ups
// scheduled before the replacement are withdrawn.
//
// Each parameter reaches the engine through one binding of a table: the band's parameter and the
// handler that sets the engine from its plain value.
//
// Threads: the handlers run on whichever thread changes a parameter, the audio thread included;
// they call the engine's setters, trigger pre-made updaters, and allocate nothing. Construction
// and destruction on the message thread, while both trees exist.
#pragma once

#include "dsp/Controller.h"
#include "dsp/chore/ParaUpdater.h"
#include "dsp/link/LinkCurveDesigner.h"
#include "params/ParameterRefs.h"
#include "params/ScopedParameterListener.h"
#include "processor/PresetManager.h"
#include "processor/attach/DelayedTimeRestore.h"
#include "processor/attach/DynamicOffFollowUp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace qvp
{
template <typename FloatType>
class FiltersAttach
{
public:
    /** The engine starts from the values the parameters hold now. */
    FiltersAttach (const ParameterRefs& refs, Controller<FloatType>& controller,
                   qvstate::PresetManager& presetManager);
    ~FiltersAttach();

    /** The band's parameter took value: what its listener does, for a delivery that the tree
        does not pass on (the same value again). Same threads as the listeners. */
    void parameterChanged (size_t band, ParameterRef BandParameterRefs::*parameter,
                           float value) noexcept;

    /** Hands the detection filter's frequency and Q that follow the band's filter to the
        updaters of "side_freq" and "side_Q". */
    void updateLinkedSide (size_t band) noexcept;

    /** While set (message thread: the preset box around a load), switching automatic attack or
        release off schedules no restore of the manual time. */
    bool skipManualRestore = false;

    std::array<float, LinkCurveDesigner::kTableSize> kneeCurve{}, thresholdCurve{}, ratioCurve{},
        qCurve{};

private:
    /** One band parameter and the handler its plain value goes to. */
    struct Binding
    {
        ParameterRef BandParameterRefs::*parameter;
        void (FiltersAttach::*apply) (size_t band, float value);
        /** Whether the engine takes the parameter's value at construction. */
        bool setsEngineAtStart;
    };
    /** In the order the engine takes the values at construction. */
    static const std::array<Binding, 22> kBindings;

    void setFilterType (size_t band, float value) noexcept;
    void setSlope (size_t band, float value) noexcept;
    void setFreq (size_t band, float value) noexcept;
    void setGain (size_t band, float value) noexcept;
    void setQ (size_t band, float value) noexcept;
    void setLRType (size_t band, float value) noexcept;
    void setDynamicOn (size_t band, float value) noexcept;
    /** A handler that passes the plain value on to one of the engine's per-band setters. */
    template <void (Controller<FloatType>::*setter) (size_t, double) noexcept>
    void forward (size_t band, float value) noexcept
    {
        (controller.*setter) (band, double (value));
    }
    /** A handler that passes a switch (on above 0.5) on to one of the engine's per-band setters. */
    template <void (Controller<FloatType>::*setter) (size_t, bool) noexcept>
    void forwardSwitch (size_t band, float value) noexcept
    {
        (controller.*setter) (band, value > 0.5f);
    }
    void setSingleDynLink (size_t band, float value) noexcept;
    void setDRType (size_t band, float value) noexcept;
    void setFlux (size_t band, float value) noexcept;
    void setAutoAttack (size_t band, float value) noexcept;
    void setAutoRelease (size_t band, float value) noexcept;

    void switchAutomaticTime (size_t band, bool isAttack, float value) noexcept;
    /** True while the trees are replaced: no follow-up may move a parameter then. */
    bool followUpsHeld() const noexcept;
    bool restoresHeld() const noexcept;
    void linkRule (size_t band) noexcept;

    const ParameterRefs& refs;
    Controller<FloatType>& controller;
    qvstate::PresetManager& presetManager;

    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, kBandNum> sideFreqUpdaters,
        sideQUpdaters;
    /** Send what "Flux" set on to the host (see setFlux). */
    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, kBandNum> kneeWidthUpdaters,
        thresholdDeltaUpdaters, ratioUpdaters;
    std::array<std::unique_ptr<DelayedTimeRestore>, kBandNum> attackRestores, releaseRestores;
    /** Keep low pass, high pass, notch and band pass bands static. */
    std::array<std::unique_ptr<DynamicOffFollowUp>, kBandNum> dynamicOffFollowUps;
    std::array<std::atomic<bool>, kBandNum> singleDynLink{};
    /** Last: they go first, before anything a handler uses. */
    std::vector<std::unique_ptr<ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE (FiltersAttach)
};

extern template class FiltersAttach<double>;
} // namespace qvp
