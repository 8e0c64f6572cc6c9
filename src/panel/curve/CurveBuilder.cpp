#include "panel/curve/CurveBuilder.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace qvpanel
{
namespace
{
constexpr double kBuilderPi = 3.141592653589793238462643383279502884;

juce::PathStrokeType curveStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

/** Replaces destination by a copy of source while holding lock. */
void handOver (juce::SpinLock& lock, juce::Path& destination, const juce::Path& source)
{
    const juce::SpinLock::ScopedLockType holding (lock);
    destination = source;
}
} // namespace

BandCurveData::BandCurveData (IdealFilter& base, IdealFilter& target, IdealFilter& current)
    : baseFilter (base)
    , targetFilter (target)
    , currentFilter (current)
{
    curvePath.preallocateSpace (int (kGridSize * 3 + 12));
}

SumCurveData::SumCurveData (BandFilters& filters)
    : sumDBs (kGridSize, 0.0)
    , currentFilters (filters)
{
    for (auto& path : workPaths)
        path.preallocateSpace (int (kGridSize * 3));
}

bool isGroupUsed (const std::array<bool, kCurveBands>& bypassed,
                  const std::array<int, kCurveBands>& lrTypes, size_t group) noexcept
{
    for (size_t b = 0; b < kCurveBands; ++b)
        if (!bypassed[b] && lrTypes[b] == int (group))
            return true;
    return false;
}

bool sumGroupResponses (size_t group, const std::array<bool, kCurveBands>& bypassed,
                        const std::array<int, kCurveBands>& lrTypes, BandFilters& currentFilters,
                        const BandFilters& engineMirrors, std::vector<double>& sum) noexcept
{
    std::fill (sum.begin(), sum.end(), 0.0);
    bool used = false;
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        if (bypassed[b] || lrTypes[b] != int (group))
            continue;
        used = true;
        auto& filter = currentFilters[b];
        filter.setGainIfMoved (engineMirrors[b].getGain());
        filter.setQIfMoved (engineMirrors[b].getQ());
        filter.updateResponse();
        const size_t n = std::min (sum.size(), filter.dBs.size());
        for (size_t i = 0; i < n; ++i)
            sum[i] += filter.dBs[i];
    }
    return used;
}

void CurveBuilder::buildBand (BandCurveData& band, bool hardware, float pixelScale)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto area = band.curveArea.load();
    const double maxDB = double (band.maxDB.load());
    auto& current = band.currentFilter;
    const double f = current.getFreq();

    // The engine's last dynamic gain and Q stay behind in the drawn curve when the band is
    // bypassed: it goes back to the band's own.
    if (band.bypassed.load())
    {
        current.setGainIfMoved (band.baseFilter.getGain());
        current.setQIfMoved (band.baseFilter.getQ());
    }

    if (current.updateResponse())
        band.noCurveYet.exchange (false);

    band.curvePath.clear();
    addThinnedCurve (band.curvePath, current.dBs.data(), area, maxDB);
    const double g = current.responseDbAt (2.0 * kBuilderPi * f / kDisplaySampleRate);

    if (hardware)
        handOver (band.pathLock, band.displayCurvePath, band.curvePath);
    else
    {
        band.strokedCurvePath.clear();
        curveStroke (band.curveThickness.load())
            .createStrokedPath (band.strokedCurvePath, band.curvePath, {}, pixelScale);
        handOver (band.pathLock, band.displayCurvePath, band.strokedCurvePath);
    }

    const double threshold = band.threshold != nullptr ? double (band.threshold->load()) : 0.0;
    const float thresholdY = curveY (threshold, area, maxDB);
    band.thresholdPath.clear();
    band.thresholdPath.startNewSubPath (area.x, thresholdY);
    band.thresholdPath.lineTo (area.width, thresholdY);
    handOver (band.pathLock, band.displayThresholdPath, band.thresholdPath);

    const auto x = float (double (area.x) + double (area.width) * frequencyToX (f));
    auto y = [&] (double v) { return curveY (v, area, maxDB); };
    const double gain = band.gainValue.load();
    const double targetGain = band.targetGainValue.load();
    switch (band.baseFilter.getFilterType())
    {
        case idealPeak:
        case idealBandShelf:
            band.mainHandlePoint.store (x, y (gain));
            band.curvePoint.store (x, y (g));
            band.targetHandlePoint.store (x, y (targetGain));
            break;
        case idealLowShelf:
        case idealHighShelf:
            band.mainHandlePoint.store (x, y (gain / 2.0));
            band.curvePoint.store (x, y (band.baseFilter.getGain() / 2.0));
            band.targetHandlePoint.store (x, y (targetGain / 2.0));
            break;
        case idealTilt:
            band.mainHandlePoint.store (x, y (gain / 2.0));
            band.curvePoint.store (x, y (g));
            band.targetHandlePoint.store (x, y (targetGain / 2.0));
            break;
        case idealLowPass:
        case idealHighPass:
        case idealNotch:
        case idealBandPass:
            band.mainHandlePoint.store (x, y (0.0));
            band.curvePoint.store (x, y (g));
            break;
        default:
            break;
    }
}

void CurveBuilder::buildSums (SumCurveData& sums, const BandFilters& engineMirrors, bool hardware,
                              float pixelScale)
{
    const juce::ScopedNoDenormals noDenormals;
    std::array<bool, kCurveBands> bypassed{};
    std::array<int, kCurveBands> lrTypes{};
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        bypassed[b] = sums.bypassFlags[b].load();
        lrTypes[b] = sums.lrTypes[b].load();
    }
    const auto area = sums.curveArea.load();
    const double maxDB = double (sums.maxDB.load());

    for (size_t g = 0; g < kRoutingGroups; ++g)
    {
        auto& work = sums.workPaths[g];
        work.clear();
        if (!sumGroupResponses (g, bypassed, lrTypes, sums.currentFilters, engineMirrors,
                                sums.sumDBs))
            continue;
        addThinnedCurve (work, sums.sumDBs.data(), area, maxDB);
        if (!hardware)
        {
            sums.strokePaths[g].clear();
            curveStroke (sums.curveThickness.load())
                .createStrokedPath (sums.strokePaths[g], work, {}, pixelScale);
        }
    }

    for (size_t g = 0; g < kRoutingGroups; ++g)
        handOver (sums.pathLocks[g], sums.displayPaths[g],
                  hardware ? sums.workPaths[g] : sums.strokePaths[g]);
}
} // namespace qvpanel
