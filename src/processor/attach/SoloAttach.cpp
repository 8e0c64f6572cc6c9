/*
 * Holds the solo in soloIdx and soloSide, the filter last switched on. A new solo sends 0 to the
 * previous filter's switch through its updater before telling the engine. Changes to the soloed
 * band's filter re-announce the solo so that it is retuned.
 */
#include "processor/attach/SoloAttach.h"

namespace qvp
{
template <typename FloatType>
const std::array<typename SoloAttach<FloatType>::Binding, 7> SoloAttach<FloatType>::kBindings{ {
    { &BandParameterRefs::fType, &SoloAttach::retune },
    { &BandParameterRefs::freq, &SoloAttach::retune },
    { &BandParameterRefs::q, &SoloAttach::retune },
    { &BandParameterRefs::sideFreq, &SoloAttach::retune },
    { &BandParameterRefs::sideQ, &SoloAttach::retune },
    { &BandParameterRefs::solo, &SoloAttach::setSolo },
    { &BandParameterRefs::sideSolo, &SoloAttach::setSideSolo },
} };

template <typename FloatType>
SoloAttach<FloatType>::SoloAttach (const ParameterRefs& refs, Controller<FloatType>& engine)
    : controller (engine)
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        const auto& band = refs.bands[b];
        // Made before the listeners and the first pass, since switchSolo may dereference them
        // then.
        soloUpdaters[b] = std::make_unique<qvdsp::chore::ParaUpdater> (*band.solo.tree,
                                                                       band.solo.id.toStdString());
        sideSoloUpdaters[b] = std::make_unique<qvdsp::chore::ParaUpdater> (
            *band.sideSolo.tree, band.sideSolo.id.toStdString());
    }
    listenToEachBand (refs, kBindings, *this, listeners);

    // Applied band by band, main before side, so if several switches are on at start the last one
    // wins and the earlier ones are sent 0.
    for (size_t b = 0; b < kBandNum; ++b)
    {
        setSolo (b, refs.bands[b].solo.get());
        setSideSolo (b, refs.bands[b].sideSolo.get());
    }
}

template <typename FloatType>
SoloAttach<FloatType>::~SoloAttach()
{
    // The handlers use everything else: the listeners go first.
    listeners.clear();
}

template <typename FloatType>
void SoloAttach<FloatType>::switchSolo (size_t b, bool isSide, float v) noexcept
{
    auto& c = controller;
    // Above 0.5 switches on; otherwise the solo ends only if the engine is soloing this exact
    // filter, so a 0 for a replaced solo leaves the new one playing.
    if (v > 0.5f)
    {
        // The starting state is band 0's main filter, so soloing it first sends no switch-off,
        // while any other first solo sends 0 to band 0's "solo" even if it was never on.
        if (soloIdx.load() != b || soloSide.load() != isSide)
        {
            // Only one filter plays solo: the one held before is switched off.
            auto& updater =
                soloSide.load() ? sideSoloUpdaters[soloIdx.load()] : soloUpdaters[soloIdx.load()];
            updater->update (0.0f);
            soloIdx.exchange (b);
            soloSide.exchange (isSide);
        }
        c.setSolo (b, isSide);
    }
    else if (c.isSoloFilter (b, isSide))
        c.setSoloOff();
}

template <typename FloatType>
void SoloAttach<FloatType>::retune (size_t b, float) noexcept
{
    // Matches the band only, not the side flag, so any of the five bound filter parameters of the
    // soloed band re-sends the solo.
    if (controller.isSoloPlaying() && soloIdx.load() == b)
        controller.setSolo (soloIdx.load(), soloSide.load());
}

template class SoloAttach<double>;
} // namespace qvp
