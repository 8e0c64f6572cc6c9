// The solo listener: keeps at most one band's filter soloed, either its main filter ("solo") or
// its detection filter ("side_solo"), tells the engine which, and re-announces the solo when the
// soloed band's filter changes so that the audio thread retunes the solo filter. Each parameter
// reaches it through one binding of a table.
// Threads: the handlers run on whichever thread changes a parameter (they allocate nothing);
// construction and destruction on the message thread.
#pragma once

#include "dsp/Controller.h"
#include "dsp/chore/ParaUpdater.h"
#include "params/ParameterRefs.h"
#include "params/ScopedParameterListener.h"

#include <array>
#include <memory>
#include <vector>

namespace qvp
{
template <typename FloatType>
class SoloAttach
{
public:
    /** The engine starts from the solo switches' values. */
    SoloAttach (const ParameterRefs& refs, Controller<FloatType>& controller);
    ~SoloAttach();

private:
    struct Binding
    {
        ParameterRef BandParameterRefs::*parameter;
        void (SoloAttach::*apply) (size_t band, float value);
    };
    static const std::array<Binding, 7> kBindings;

    void setSolo (size_t band, float value) noexcept { switchSolo (band, false, value); }
    void setSideSolo (size_t band, float value) noexcept { switchSolo (band, true, value); }
    void switchSolo (size_t band, bool isSide, float value) noexcept;
    /** A change of the band's filter: retunes the solo filter if it is the soloed band. */
    void retune (size_t band, float value) noexcept;

    Controller<FloatType>& controller;
    std::array<std::unique_ptr<qvdsp::chore::ParaUpdater>, kBandNum> soloUpdaters, sideSoloUpdaters;
    std::atomic<size_t> soloIdx{ 0 };
    std::atomic<bool> soloSide{ false };
    /** Last: they go first, before anything a handler uses. */
    std::vector<std::unique_ptr<ScopedParameterListener>> listeners;

    JUCE_DECLARE_NON_COPYABLE (SoloAttach)
};

extern template class SoloAttach<double>;
} // namespace qvp
