/*
 * Turns the response calculators into drawn paths for one band and for each routing group's sum,
 * and each stage skips its work when a key of its inputs equals the one it last built from.
 * buildBand brings the band's drawn calculator up to date and thins its dB response into a path.
 * It strokes that path unless the layer strokes at paint time, hands the curve and threshold line
 * over under the band's spin lock, then stores the handle points. buildSums sums each group with
 * sumGroupResponses and hands each group's path over under that group's own lock.
 */
#include "panel/curve/CurveBuilder.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace qvpanel
{
namespace
{
// Used to turn a frequency in Hz into the normalised angular frequency at kDisplaySampleRate that
// responseDbAt takes.
constexpr double kBuilderPi = 3.141592653589793238462643383279502884;

// The one stroke style for band and sum curves: curved joints and rounded ends.
juce::PathStrokeType curveStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

/** Replaces destination by a copy of source while holding lock. */
void handOver (juce::SpinLock& lock, juce::Path& destination, const juce::Path& source)
{
    // The lock is held only for the assignment, so all building and stroking happens outside it.
    const juce::SpinLock::ScopedLockType holding (lock);
    destination = source;
}
} // namespace

BandCurveData::BandCurveData (IdealFilter& base, IdealFilter& target, IdealFilter& current)
    : baseFilter (base)
    , targetFilter (target)
    , currentFilter (current)
{
    // Reserves room up front for the thinned curve of up to kGridSize points, so the first builds
    // do not grow the path.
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
    // Stops at the first band that is not bypassed and whose lrType equals group; an lrType
    // outside 0 to 4 matches no group.
    for (size_t b = 0; b < kCurveBands; ++b)
        if (!bypassed[b] && lrTypes[b] == int (group))
            return true;
    return false;
}

bool sumGroupResponses (size_t group, const std::array<bool, kCurveBands>& bypassed,
                        const std::array<int, kCurveBands>& lrTypes, BandFilters& currentFilters,
                        const BandFilters& engineMirrors, std::vector<double>& sum) noexcept
{
    // Cleared first, so a group without members leaves 0 dB everywhere.
    std::fill (sum.begin(), sum.end(), 0.0);
    bool used = false;
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        if (bypassed[b] || lrTypes[b] != int (group))
            continue;
        used = true;
        auto& filter = currentFilters[b];
        // The drawn calculator takes the engine's current gain and Q before its response is added,
        // so the sum shows what the engine applies.
        filter.setGainIfMoved (engineMirrors[b].getGain());
        filter.setQIfMoved (engineMirrors[b].getQ());
        filter.updateResponse();
        // The shorter length is summed, so a mismatched size reads nothing out of range; extra sum
        // entries stay 0.
        const size_t n = std::min (sum.size(), filter.dBs.size());
        for (size_t i = 0; i < n; ++i)
            sum[i] += filter.dBs[i];
    }
    return used;
}

bool CurveBuilder::buildBand (BandCurveData& band, bool hardware, float pixelScale)
{
    const juce::ScopedNoDenormals noDenormals;
    // Each atomic is read once, so the key and the drawing use the same values even while the
    // message thread writes new ones.
    const auto area = band.curveArea.load();
    const double maxDB = double (band.maxDB.load());
    auto& current = band.currentFilter;

    // The engine's last dynamic gain and Q stay behind in the drawn curve when the band is
    // bypassed: it goes back to the band's own.
    if (band.bypassed.load())
    {
        current.setGainIfMoved (band.baseFilter.getGain());
        current.setQIfMoved (band.baseFilter.getQ());
    }

    // A changed response means a curve now exists, so the layer's noCurveYet flag is cleared.
    const bool responseMoved = current.updateResponse();
    if (responseMoved)
        band.noCurveYet.exchange (false);

    const double f = current.getFreq();
    // Without a threshold parameter the line sits at 0 dB.
    const double threshold = band.threshold != nullptr ? double (band.threshold->load()) : 0.0;
    const double gain = band.gainValue.load();
    const double targetGain = band.targetGainValue.load();
    const float thickness = band.curveThickness.load();
    // The key of everything the paths and handle points depend on. builtFrom starts as NaN, and
    // NaN equals nothing, so the first pass always builds.
    const std::array<double, 16> from{ double (area.x),
                                       double (area.y),
                                       double (area.width),
                                       double (area.height),
                                       maxDB,
                                       double (thickness),
                                       threshold,
                                       gain,
                                       targetGain,
                                       double (band.baseFilter.getFilterType()),
                                       band.baseFilter.getGain(),
                                       f,
                                       current.getGain(),
                                       current.getQ(),
                                       double (pixelScale),
                                       hardware ? 1.0 : 0.0 };
    // A moved response forces a build even when every key value is equal.
    if (!responseMoved && from == band.builtFrom)
        return false;
    band.builtFrom = from;
    // The old display paths are kept before the hand-over, so the caller can mark both the old and
    // the new extents for repaint.
    band.previousCurvePath = band.displayCurvePath;
    band.previousThresholdPath = band.displayThresholdPath;

    band.curvePath.clear();
    addThinnedCurve (band.curvePath, current.dBs.data(), area, maxDB);
    // The drawn response in dB at the band's own frequency, used as the curve point of most filter
    // types.
    const double g = current.responseDbAt (2.0 * kBuilderPi * f / kDisplaySampleRate);

    // With hardware rendering the plain path is handed over and the layer strokes it at paint
    // time.
    if (hardware)
        handOver (band.pathLock, band.displayCurvePath, band.curvePath);
    else
    {
        band.strokedCurvePath.clear();
        curveStroke (thickness).createStrokedPath (band.strokedCurvePath, band.curvePath, {},
                                                   pixelScale);
        handOver (band.pathLock, band.displayCurvePath, band.strokedCurvePath);
    }

    const float thresholdY = curveY (threshold, area, maxDB);
    band.thresholdPath.clear();
    band.thresholdPath.startNewSubPath (area.x, thresholdY);
    band.thresholdPath.lineTo (area.width, thresholdY);
    handOver (band.pathLock, band.displayThresholdPath, band.thresholdPath);

    // The handle column: frequencyToX gives a fraction of the width, offset by area.x.
    const auto x = float (double (area.x) + double (area.width) * frequencyToX (f));
    auto y = [&] (double v) { return curveY (v, area, maxDB); };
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
            // Shelf handles and the curve point sit at half their dB value, and the curve point
            // uses the static gain rather than the drawn response.
            band.mainHandlePoint.store (x, y (gain / 2.0));
            band.curvePoint.store (x, y (band.baseFilter.getGain() / 2.0));
            band.targetHandlePoint.store (x, y (targetGain / 2.0));
            break;
        case idealTilt:
            band.mainHandlePoint.store (x, y (gain / 2.0));
            band.curvePoint.store (x, y (g));
            band.targetHandlePoint.store (x, y (targetGain / 2.0));
            break;
        // Pass and notch types put the main handle on the 0 dB line and store no target handle.
        case idealLowPass:
        case idealHighPass:
        case idealNotch:
        case idealBandPass:
            band.mainHandlePoint.store (x, y (0.0));
            band.curvePoint.store (x, y (g));
            break;
        // Any other type stores no points and leaves the earlier ones as they are.
        default:
            break;
    }
    return true;
}

bool CurveBuilder::buildSums (SumCurveData& sums, const BandFilters& engineMirrors, bool hardware,
                              float pixelScale)
{
    const juce::ScopedNoDenormals noDenormals;
    // Routing is copied once, so the key and the summing see the same bypass and lrType.
    std::array<bool, kCurveBands> bypassed{};
    std::array<int, kCurveBands> lrTypes{};
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        bypassed[b] = sums.bypassFlags[b].load();
        lrTypes[b] = sums.lrTypes[b].load();
    }
    const auto area = sums.curveArea.load();
    const double maxDB = double (sums.maxDB.load());
    const float thickness = sums.curveThickness.load();

    // What the curves are made of: the settings of every band that is summed, as the sum stage
    // leaves them (the engine's current gain and Q copied in), and a band whose response is not
    // brought up to date yet.
    std::array<double, 8 + kCurveBands * 8> from{};
    from[0] = double (area.x);
    from[1] = double (area.y);
    from[2] = double (area.width);
    from[3] = double (area.height);
    from[4] = maxDB;
    from[5] = double (thickness);
    from[6] = double (pixelScale);
    from[7] = hardware ? 1.0 : 0.0;
    bool pending = false;
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        // Eight slots per band: bypass, lrType, gain, Q, frequency, type, order and sample rate. A
        // bypassed band leaves slots 2 to 7 at 0, so changes to its settings do not trigger a
        // build.
        auto* key = from.data() + 8 + b * 8;
        key[0] = bypassed[b] ? 1.0 : 0.0;
        key[1] = double (lrTypes[b]);
        if (bypassed[b])
            continue;
        const auto& filter = sums.currentFilters[b];
        const auto& mirror = engineMirrors[b];
        // (a move of 1e-6 or less is not copied in)
        key[2] = std::abs (mirror.getGain() - filter.getGain()) > 1e-6 ? mirror.getGain()
                                                                       : filter.getGain();
        key[3] = std::abs (mirror.getQ() - filter.getQ()) > 1e-6 ? mirror.getQ() : filter.getQ();
        key[4] = filter.getFreq();
        key[5] = double (filter.getFilterType());
        key[6] = double (filter.getOrder());
        key[7] = filter.getSampleRate();
        // A calculator still flagged for update forces a build, even though its pending settings
        // may not have reached the key.
        pending = pending || filter.toUpdate.load();
    }
    if (!pending && from == sums.builtFrom)
        return false;
    sums.builtFrom = from;

    // Every group is computed before any hand-over, so the locks are taken only for the copies.
    for (size_t g = 0; g < kRoutingGroups; ++g)
    {
        auto& work = sums.workPaths[g];
        work.clear();
        // A group without members gets no new curve; its cleared work path is what the hardware
        // path hands over.
        if (!sumGroupResponses (g, bypassed, lrTypes, sums.currentFilters, engineMirrors,
                                sums.sumDBs))
            continue;
        addThinnedCurve (work, sums.sumDBs.data(), area, maxDB);
        if (!hardware)
        {
            sums.strokePaths[g].clear();
            curveStroke (thickness).createStrokedPath (sums.strokePaths[g], work, {}, pixelScale);
        }
    }

    for (size_t g = 0; g < kRoutingGroups; ++g)
    {
        // As in buildBand, the old paths are kept so the caller can mark the change in extent.
        sums.previousPaths[g] = sums.displayPaths[g];
        handOver (sums.pathLocks[g], sums.displayPaths[g],
                  hardware ? sums.workPaths[g] : sums.strokePaths[g]);
    }
    return true;
}
} // namespace qvpanel
