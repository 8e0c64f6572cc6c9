// One pass of the curve builder without its thread: eight active bands (curves, threshold lines,
// handle points) and the five summed curves, every response recomputed (as while all bands are
// dynamic and moving), in the editor's curve area at its design size (1000 x 700) and scaled x2,
// for the renderer that strokes at paint time (hardware) and for the one that gets outlines
// (software).
#include "panel/curve/CurveBuilder.h"

#include "BenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace qvpanel;

struct Band
{
    int type;
    size_t order;
    double freq, gainDB, q;
};

constexpr std::array<Band, kCurveBands> kBands{ { { idealPeak, 2, 100.0, 6.0, 1.0 },
                                                  { idealLowShelf, 4, 60.0, -4.0, 0.707 },
                                                  { idealHighShelf, 8, 9000.0, 3.0, 2.0 },
                                                  { idealLowPass, 16, 15000.0, 0.0, 0.707 },
                                                  { idealHighPass, 12, 30.0, 0.0, 1.5 },
                                                  { idealPeak, 16, 1500.0, -8.0, 2.0 },
                                                  { idealPeak, 4, 4000.0, 5.0, 0.5 },
                                                  { idealHighPass, 2, 20.0, 0.0, 0.707 } } };

struct Display
{
    explicit Display (float scale)
    {
        // The curve area of the editor: 1000 x 700 less the scale margins, times the scale.
        const CurveArea area{ 0.0f, 14.3f * scale, 1000.0f * scale, (700.0f - 28.6f) * scale };
        for (size_t b = 0; b < kCurveBands; ++b)
        {
            const auto& s = kBands[b];
            for (auto* f : { &base[b], &target[b], &current[b], &mirrors[b] })
            {
                f->setFilterType (s.type);
                f->setOrder (s.order);
                f->setFreq (s.freq);
                f->setGain (s.gainDB);
                f->setQ (s.q);
            }
            auto& data = *bands.emplace_back (
                std::make_unique<BandCurveData> (base[b], target[b], current[b]));
            data.active.exchange (true);
            data.curveArea.store (area);
            data.maxDB.exchange (12.0f);
            data.curveThickness.exchange (2.1f * scale);
            data.threshold = &threshold;
            sums.lrTypes[b].exchange (int (b % kRoutingGroups));
            sums.bypassFlags[b].exchange (false);
        }
        sums.curveArea.store (area);
        sums.maxDB.exchange (12.0f);
        sums.curveThickness.exchange (2.1f * scale);
    }

    void pass (bool hardware, float pixelScale)
    {
        for (auto& band : bands)
            CurveBuilder::buildBand (*band, hardware, pixelScale);
        CurveBuilder::buildSums (sums, mirrors, hardware, pixelScale);
    }

    BandFilters base, target, current, mirrors;
    std::vector<std::unique_ptr<BandCurveData>> bands;
    SumCurveData sums{ current };
    std::atomic<float> threshold{ -12.0f };
};

void builderPass (benchmark::State& state)
{
    const float scale = float (state.range (0));
    const bool hardware = state.range (1) != 0;
    Display display (scale);
    double nudge = 0.0;
    for (auto _ : state)
    {
        // The engine moved every band: each sum copy raises the calculator's update flag.
        nudge = nudge > 0.0 ? 0.0 : 0.01;
        for (size_t b = 0; b < kCurveBands; ++b)
            display.mirrors[b].setGain (kBands[b].gainDB + nudge);
        display.pass (hardware, scale);
    }
    state.SetLabel (std::string (hardware ? "hardware" : "software") + (scale > 1.0f ? " x2" : ""));
}

BENCHMARK (builderPass)
    ->ArgsProduct ({ { 1, 2 }, { 1, 0 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (benchtime::minTime (0.5));
} // namespace
