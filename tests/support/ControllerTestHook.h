// The engine's test hook: the switches that tests turn off, before processing, to compare a fast
// path with the plain one it stands for (each switch is described where the engine declares it),
// and the inner state tests look at or set up. Tests only; the same threads as the engine's own
// code that touches each member.
#pragma once

#include "dsp/Controller.h"

namespace qvp
{
struct ControllerTestHook
{
    explicit ControllerTestHook (Controller<double>& engine) noexcept
        : skipsUnheardBands (engine.skipsUnheardBands)
        , fusesStaticBands (engine.fusesStaticBands)
        , stepsLoneSections (engine.stepsLoneSections)
        , batchesRestingDetectors (engine.batchesRestingDetectors)
        , skipsQuietCopies (engine.skipsQuietCopies)
        , readsLineIntoAdapter (engine.readsLineIntoAdapter)
        , spansStaticSubBlocks (engine.spansStaticSubBlocks)
        , bands (engine.bands)
        , isBandActive (engine.isBandActive)
        , thresholdDeltas (engine.thresholdDeltas)
        , qThreshDeltas (engine.qThreshDeltas)
        , ratios (engine.ratios)
        , idealFilters (engine.idealFilters)
        , plainIdealFilters (engine.plainIdealFilters)
    {
    }

    bool& skipsUnheardBands;
    bool& fusesStaticBands;
    bool& stepsLoneSections;
    bool& batchesRestingDetectors;
    bool& skipsQuietCopies;
    bool& readsLineIntoAdapter;
    bool& spansStaticSubBlocks;

    std::array<Controller<double>::Band, kBandNum>& bands;
    std::array<std::atomic<bool>, kBandNum>& isBandActive;
    std::array<std::atomic<double>, kBandNum>& thresholdDeltas;
    std::array<std::atomic<double>, kBandNum>& qThreshDeltas;
    std::array<std::atomic<double>, kBandNum>& ratios;
    std::array<IdealFilter, kBandNum>& idealFilters;
    std::array<PlainIdealFilter, kBandNum>& plainIdealFilters;
};
} // namespace qvp
