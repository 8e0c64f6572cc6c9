// The curve builder's work, apart from its thread: the data that a band curve layer and the sum
// curve layer share with the builder, and the two stages of a builder pass that turn response
// calculators into paths, handle points and summed curves.
//
// Threads: parameter listeners write the atomics of the data (any thread); the layers' paint
// reads the display paths under their spin locks, trying each once (message thread); the stages
// run on the builder thread only, which alone touches the work and outline paths and takes each
// spin lock only to copy a finished path.
#pragma once

#include "dsp/response/IdealFilter.h"
#include "panel/curve/CurveGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <limits>
#include <vector>

namespace qvpanel
{
inline constexpr size_t kCurveBands = 8;
/** Stereo routing groups, by lrType: stereo, left, right, mid, side. */
inline constexpr size_t kRoutingGroups = 5;

using BandFilters = std::array<IdealFilter, kCurveBands>;

/** A key that no build was made from (it equals nothing, itself included). */
template <size_t N>
std::array<double, N> unbuilt() noexcept
{
    std::array<double, N> key;
    key.fill (std::numeric_limits<double>::quiet_NaN());
    return key;
}

/** What one band's curve layer shares with the builder. */
struct BandCurveData
{
    BandCurveData (IdealFilter& base, IdealFilter& target, IdealFilter& current);

    /** The static settings (their type and gain place the handles), the target settings, and the
        drawn curve (gain and Q as the engine applies them). */
    IdealFilter& baseFilter;
    IdealFilter& targetFilter;
    IdealFilter& currentFilter;

    std::atomic<bool> active{ false };
    /** The band's bypass: a bypassed band is drawn with its own gain and Q. */
    std::atomic<bool> bypassed{ false };
    /** Set while the layer has no curve to paint. */
    std::atomic<bool> noCurveYet{ true };
    std::atomic<bool> toRebuild{ false };
    AtomicCurveArea curveArea;
    std::atomic<float> maxDB{ 12.0f };
    std::atomic<float> curveThickness{ 1.0f };
    /** The raw gain and targetGain in dB, without the global scale. */
    std::atomic<double> gainValue{ 0.0 }, targetGainValue{ 0.0 };
    /** The band's threshold in dB (a parameter's raw value), or none. */
    const std::atomic<float>* threshold = nullptr;

    juce::Path curvePath, strokedCurvePath, thresholdPath;
    juce::Path displayCurvePath, displayThresholdPath;
    juce::SpinLock pathLock;

    AtomicPoint mainHandlePoint, curvePoint, targetHandlePoint;

    /** Builder thread: the display paths before the last build that changed them. */
    juce::Path previousCurvePath, previousThresholdPath;
    /** Builder thread: what the paths and handle points were last built from (none yet). */
    std::array<double, 16> builtFrom = unbuilt<16>();
};

/** What the sum curve layer shares with the builder. */
struct SumCurveData
{
    /** currentFilters: the calculators of the drawn band curves, one per band. */
    explicit SumCurveData (BandFilters& currentFilters);

    std::array<juce::Path, kRoutingGroups> workPaths, displayPaths, strokePaths;
    std::array<juce::SpinLock, kRoutingGroups> pathLocks;

    /** The layer's copies of each band's bypass and lrType. */
    std::array<std::atomic<bool>, kCurveBands> bypassFlags{};
    std::array<std::atomic<int>, kCurveBands> lrTypes{};

    AtomicCurveArea curveArea;
    std::atomic<float> maxDB{ 0.0f };
    std::atomic<float> curveThickness{ 1.0f };
    std::atomic<bool> toRebuild{ false };

    std::vector<double> sumDBs;
    BandFilters& currentFilters;

    /** Builder thread: the display paths before the last build that changed them. */
    std::array<juce::Path, kRoutingGroups> previousPaths;
    /** Builder thread: what the paths were last built from (none yet). */
    std::array<double, 8 + kCurveBands* 8> builtFrom = unbuilt<8 + kCurveBands * 8>();
};

/** Whether a band that is not bypassed is routed to group. */
bool isGroupUsed (const std::array<bool, kCurveBands>& bypassed,
                  const std::array<int, kCurveBands>& lrTypes, size_t group) noexcept;

/** The summed response of one routing group into sum (kGridSize values): for every band routed to
    the group and not bypassed, in band order, the engine's current gain and Q are copied into the
    band's calculator (only a change above 1e-6), which is brought up to date and its dB response
    added. Returns whether the group has a member (sum is all 0 dB otherwise). */
bool sumGroupResponses (size_t group, const std::array<bool, kCurveBands>& bypassed,
                        const std::array<int, kCurveBands>& lrTypes, BandFilters& currentFilters,
                        const BandFilters& engineMirrors, std::vector<double>& sum) noexcept;

/** The stages of one builder pass. hardware: the layers stroke at paint time (plain paths are
    handed over); otherwise the outlines are made here with pixelScale as the stroke accuracy.
    A stage whose inputs are the same as at its last build leaves everything as it is and returns
    false (a display left alone costs a comparison per pass); otherwise it keeps the display
    paths it replaces in the data's previous paths and returns true. */
struct CurveBuilder
{
    /** One active band: its response, curve, threshold line and handle points. A bypassed band's
        drawn curve first takes the static gain and Q again (the sum stage copies the engine's
        current values only into bands that are not bypassed). */
    static bool buildBand (BandCurveData& band, bool hardware, float pixelScale);

    /** The five summed curves, from the engine's mirrors of the bands' current gain and Q. */
    static bool buildSums (SumCurveData& sums, const BandFilters& engineMirrors, bool hardware,
                           float pixelScale);
};
} // namespace qvpanel
