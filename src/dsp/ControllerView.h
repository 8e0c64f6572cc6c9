// What the display reads of the engine: the bands' response records, their bypass and routing,
// the solo state and filter, the automatic-time helpers' parameters, and the two spectrum
// analyzers (which the display also switches on and paces). A view holds no state of its own and
// is cheap to copy; the engine outlives it.
//
// Threads: the reads are atomic and may run on any thread (the records are written by the
// parameter listeners and the audio thread, see IdealFilter); the analyzers follow their own
// rules (see PrePostFFTAnalyzer and ConflictAnalyzer).
#pragma once

#include "dsp/Controller.h"

namespace qvp
{
template <typename FloatType>
class ControllerView
{
public:
    explicit ControllerView (Controller<FloatType>& engine) noexcept
        : c (&engine)
    {
    }

    /** The bands' response records (see Controller::idealFilters). */
    const std::array<IdealFilter, kBandNum>& responses() const noexcept { return c->idealFilters; }
    const IdealFilter& response (size_t band) const noexcept { return c->idealFilters[band]; }
    bool isBypassed (size_t band) const noexcept { return c->bypasses[band].load(); }
    /** The band's routing group (stereo, left, right, mid, side). */
    int routing (size_t band) const noexcept { return c->lrTypes[band].load(); }

    bool isSoloOn() const noexcept { return c->isSoloOn.load(); }
    /** Whether the solo listens to the band's side chain. */
    bool isSoloSide() const noexcept { return c->isSoloSide.load(); }
    const qvdsp::filter::IIRFilter<FloatType>& soloFilter() const noexcept { return c->soloFilter; }

    /** The band's automatic attack and release helpers (their main parameters). */
    const OstrivoParaHandler& attackHandler (size_t band) const noexcept
    {
        return c->bands[band].attackHandler;
    }
    const OstrivoParaHandler& releaseHandler (size_t band) const noexcept
    {
        return c->bands[band].releaseHandler;
    }

    qvdsp::analyzer::PrePostFFTAnalyzer<FloatType>& prePostAnalyzer() const noexcept
    {
        return c->prePostAnalyzer;
    }
    qvdsp::analyzer::ConflictAnalyzer<FloatType>& conflictAnalyzer() const noexcept
    {
        return c->conflictAnalyzer;
    }

private:
    Controller<FloatType>* c;
};
} // namespace qvp
