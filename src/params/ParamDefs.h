// The parameter vocabulary: identifiers, band suffixes, value ranges, choice lists, value tables,
// colour maps and the band reset table. Built once when the library loads and read-only afterwards,
// so every thread may read them without locks.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvp
{
inline constexpr size_t kBandNum = 8;

/** A band parameter's identifier: base followed by "00" ... "09", then "10", "11", ... */
std::string appendSuffix (const std::string& base, size_t index);

/** A normalised range from xMin to xMax with xMid at exactly 0.5, logarithmic on both halves,
    snapping to multiples of xInterval counted from xMin. The range's own interval stays 0: the
    mapping and the snapping live in the three functions it carries. */
template <typename FloatType>
juce::NormalisableRange<FloatType> getLogMidRange (FloatType xMin, FloatType xMax, FloatType xMid,
                                                   FloatType xInterval)
{
    const FloatType a = FloatType (2) * std::log (xMid / xMin);
    const FloatType b = FloatType (2) * std::log (xMax / xMid);

    auto from0to1 = [=] (FloatType, FloatType, FloatType x) -> FloatType
    {
        if (x < FloatType (0.5))
            return xMin * std::exp (x * a);
        return xMid * std::exp ((x - FloatType (0.5)) * b);
    };
    auto to0to1 = [=] (FloatType, FloatType, FloatType v) -> FloatType
    {
        if (v < xMid)
            return std::log (v / xMin) / a;
        return std::log (v / xMid) / b + FloatType (0.5);
    };
    auto snap = [=] (FloatType, FloatType, FloatType v) -> FloatType
    {
        const FloatType n = std::round ((v - xMin) / xInterval);
        const FloatType r = xMin + n * xInterval;
        if (r <= xMin)
            return xMin;
        if (r >= xMax)
            return xMax;
        return r;
    };
    return { xMin, xMax, from0to1, to0to1, snap };
}

enum FilterType
{
    peak = 0,
    lowShelf = 1,
    highShelf = 2,
    lowPass = 3,
    highPass = 4
};

enum LRType
{
    stereo = 0,
    left = 1,
    right = 2,
    mid = 3,
    side = 4
};

enum DRType
{
    duck = 0,
    boom = 1
};

enum FilterStructure
{
    serial = 0,
    parallel = 1
};

// Ranges of the automatable tree.
extern const juce::NormalisableRange<float> kGainRange;
extern const juce::NormalisableRange<float> kTargetGainRange;
extern const juce::NormalisableRange<float> kThresholdRange;
extern const juce::NormalisableRange<float> kThresholdDeltaRange;
extern const juce::NormalisableRange<float> kQThreshDeltaRange;
extern const juce::NormalisableRange<float> kRatioRange;
extern const juce::NormalisableRange<float> kKneeWidthRange;
extern const juce::NormalisableRange<float> kAttackRange;
extern const juce::NormalisableRange<float> kReleaseRange;
extern const juce::NormalisableRange<float> kFluxRange;
extern const juce::NormalisableRange<float> kSmoothRange;
extern const juce::NormalisableRange<float> kMixRange;
extern const juce::NormalisableRange<float> kDynLookaheadRange;
extern const juce::NormalisableRange<float> kDynRMSRange;
extern const juce::NormalisableRange<float> kScaleRange;
extern const juce::NormalisableRange<float> kOutputGainRange;
extern const juce::NormalisableRange<float> kFreqRange;
extern const juce::NormalisableRange<float> kSideFreqRange;
extern const juce::NormalisableRange<float> kQRange;
extern const juce::NormalisableRange<float> kTargetQRange;
extern const juce::NormalisableRange<float> kSideQRange;

// Choice lists of the automatable tree (and the on/off list shared with the other trees).
extern const juce::StringArray kFTypeChoices;
extern const juce::StringArray kSlopeChoices;
extern const juce::StringArray kLRTypeChoices;
extern const juce::StringArray kDRTypeChoices;
extern const juce::StringArray kDirectAutoChoices;
extern const juce::StringArray kOnOffChoices;
extern const juce::StringArray kFilterStructureChoices;

/** Filter order per slope index: each order step is 6 dB per octave (no 60 dB/oct). */
inline constexpr std::array<size_t, 6> kSlopeOrders{ 2, 4, 6, 8, 12, 16 };

/** The band parameters a band reset writes (the identifiers come with the layout's rows, see
    kBandResetRefs), and the normalised values it writes to them. */
extern const std::array<std::string, 11> kBandResetIDs;
extern const std::array<float, 11> kBandResetValues;
} // namespace qvp

namespace qvstate
{
enum AnalyzerMode
{
    off = 0,
    on = 1,
    frozen = 2
};

// Ranges of the non-automatable and UI-state trees.
extern const juce::NormalisableRange<float> kConflictStrengthRange;
extern const juce::NormalisableRange<float> kConflictScaleRange;
extern const juce::NormalisableRange<float> kMatchWeightRange;
extern const juce::NormalisableRange<float> kWindowWRange;
extern const juce::NormalisableRange<float> kWindowHRange;
extern const juce::NormalisableRange<float> kSensitivityRange;
extern const juce::NormalisableRange<float> kFineSensitivityRange;
extern const juce::NormalisableRange<float> kRotaryDragSensitivityRange;
extern const juce::NormalisableRange<float> kFFTExtraTiltRange;
extern const juce::NormalisableRange<float> kFFTExtraSpeedRange;
extern const juce::NormalisableRange<float> kCurveThicknessRange;
extern const juce::NormalisableRange<float> kColourOpacityRange;

// Double-precision twins used by the settings page's sliders.
extern const juce::NormalisableRange<double> kFFTExtraTiltRangeD;
extern const juce::NormalisableRange<double> kFFTExtraSpeedRangeD;
extern const juce::NormalisableRange<double> kSingleCurveThicknessRangeD;
extern const juce::NormalisableRange<double> kSumCurveThicknessRangeD;

extern const juce::StringArray kBandIdxChoices;
extern const juce::StringArray kMaximumDBChoices;
extern const juce::StringArray kMinimumFFTDBChoices;
extern const juce::StringArray kAnalyzerModeChoices;
extern const juce::StringArray kFFTSpeedChoices;
extern const juce::StringArray kFFTTiltChoices;
extern const juce::StringArray kWheelShiftReverseChoices;
extern const juce::StringArray kRotaryStyleChoices;
extern const juce::StringArray kSliderDoubleClickFuncChoices;
extern const juce::StringArray kRefreshRateChoices;
extern const juce::StringArray kFFTOrderChoices;
extern const juce::StringArray kDefaultPassFilterSlopeChoices;
extern const juce::StringArray kRendererChoices;
extern const juce::StringArray kColourMapChoices;
extern const juce::StringArray kToolTipLangChoices;

/** dB span of the curve display per maximum_db index. */
inline constexpr std::array<float, 3> kMaximumDBValues{ 6.0f, 12.0f, 30.0f };
/** Base transform order of the analyzers per fft_order index. */
inline constexpr std::array<size_t, 3> kFFTOrders{ 11, 12, 13 };

/** Six colour lists in the order of kColourMapChoices; views take colour (band % size). */
extern const std::array<std::vector<juce::Colour>, 6> kColourMaps;
} // namespace qvstate
