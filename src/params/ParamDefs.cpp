/*
 * Defines the constants the header declares: the suffix helper for band identifiers, the value
 * ranges and choice lists of the automatable tree (qvp) and of the non-automatable and UI-state
 * trees (qvstate), the band reset values and the six colour maps. All of them are namespace-scope
 * constants that are built when the library loads. Choice parameters store an index into these
 * lists. Reordering a list therefore changes what every stored index means, and it breaks the
 * index-by-index pairing with header tables such as kSlopeOrders, kMaximumDBValues and kFFTOrders.
 */
#include "params/ParamDefs.h"

namespace qvp
{
// Pads single-digit indices to two digits: index 3 gives base + "03" and index 12 gives base +
// "12". From index 100 on, the suffix has three digits.
std::string appendSuffix (const std::string& base, size_t index)
{
    if (index < 10)
        return base + "0" + std::to_string (index);
    return base + std::to_string (index);
}

// Definition order matters: the band reset values below read these ranges and lists.
const juce::NormalisableRange<float> kGainRange (-30.0f, 30.0f, 0.01f, 1.0f);
// The arguments are start, end, interval and skew. A skew of 1 makes the mapping linear.
const juce::NormalisableRange<float> kTargetGainRange (-15.0f, 15.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kThresholdRange (-50.0f, 0.0f, 0.1f, 1.0f);
const juce::NormalisableRange<float> kThresholdDeltaRange (-15.0f, 0.0f, 0.1f, 1.0f);
const juce::NormalisableRange<float> kQThreshDeltaRange (-15.0f, 0.0f, 0.1f, 1.0f);
const juce::NormalisableRange<float> kRatioRange (1.0f, 20.0f, 0.1f, 1.0f);
// With skew 0.5 the normalised value is the square root of the linear proportion. Knee 0.25 is a
// proportion of 0.25 and normalises to 0.5, which is what kBandResetValues stores for the knee.
const juce::NormalisableRange<float> kKneeWidthRange (0.0f, 1.0f, 0.01f, 0.5f);
const juce::NormalisableRange<float> kAttackRange (5.0f, 4000.0f, 0.1f, 0.30103f);
const juce::NormalisableRange<float> kReleaseRange (50.0f, 10000.0f, 0.1f, 0.30103f);
const juce::NormalisableRange<float> kFluxRange (0.0f, 1.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kSmoothRange (0.0f, 1.0f, 0.001f, 1.0f);
const juce::NormalisableRange<float> kMixRange (0.0f, 1.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kDynLookaheadRange (0.0f, 20.0f, 0.1f, 1.0f);
const juce::NormalisableRange<float> kDynRMSRange (0.0f, 40.0f, 0.1f, 1.0f);
const juce::NormalisableRange<float> kScaleRange (-200.0f, 200.0f, 0.1f, 1.0f);
const juce::NormalisableRange<float> kOutputGainRange (-16.0f, 16.0f, 0.1f, 1.0f);
// Ranges built by getLogMidRange put 0.5 normalised exactly on the middle value (1000 Hz here) and
// snap in steps of 0.1 counted from 10.
const juce::NormalisableRange<float> kFreqRange = getLogMidRange (10.0f, 20000.0f, 1000.0f, 0.1f);
const juce::NormalisableRange<float> kSideFreqRange =
    getLogMidRange (10.0f, 20000.0f, 1000.0f, 0.1f);
const juce::NormalisableRange<float> kQRange = getLogMidRange (0.025f, 15.0f, 0.707f, 0.001f);
const juce::NormalisableRange<float> kTargetQRange = getLogMidRange (0.025f, 25.0f, 0.707f, 0.001f);
const juce::NormalisableRange<float> kSideQRange = getLogMidRange (0.025f, 25.0f, 0.707f, 0.001f);

// Each index matches the FilterType enum in the header, from peak 0 to highPass 4.
const juce::StringArray kFTypeChoices{ "Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass" };
// Six entries pair with kSlopeOrders by index; for example, index 4 (72 dB/oct) is order 12.
const juce::StringArray kSlopeChoices{ "12 dB/oct", "24 dB/oct", "36 dB/oct",
                                       "48 dB/oct", "72 dB/oct", "96 dB/oct" };
const juce::StringArray kLRTypeChoices{ "Stereo", "Left", "Right", "Mid", "Side" };
const juce::StringArray kDRTypeChoices{ "DUCK", "BOOM" };
const juce::StringArray kDirectAutoChoices{ "DIRECT", "AUTO" };
const juce::StringArray kOnOffChoices{ "OFF", "ON" };
const juce::StringArray kFilterStructureChoices{ "Serial", "Parallel" };

// Holds one normalised value per entry of kBandResetRefs, in that order. Choices normalise as
// index / (count - 1), and all three reset to index 0, so they are 0 whatever the list lengths.
// Threshold 0 dB is the top of -50..0 and normalises to 1. Dynamic on and bypass are written as 1,
// which means on.
const std::array<float, 11> kBandResetValues{
    0.0f,
    0.0f,
    1.0f,
    kThresholdRange.convertTo0to1 (0.0f),
    kKneeWidthRange.convertTo0to1 (0.25f),
    kAttackRange.convertTo0to1 (100.0f),
    kReleaseRange.convertTo0to1 (500.0f),
    1.0f,
    0.0f / float (kFTypeChoices.size() - 1),
    0.0f / float (kSlopeChoices.size() - 1),
    0.0f / float (kLRTypeChoices.size() - 1),
};
} // namespace qvp

namespace qvstate
{
const juce::NormalisableRange<float> kConflictStrengthRange (0.0f, 1.0f, 0.001f, 1.0f);
const juce::NormalisableRange<float> kConflictScaleRange (0.0f, 6.0f, 0.001f, 0.3868528f);
const juce::NormalisableRange<float> kMatchWeightRange (0.0f, 1.0f, 0.01f, 1.0f);
// The state table's window defaults, 1000 by 700, lie inside these bounds. Each maximum is four
// times its minimum.
const juce::NormalisableRange<float> kWindowWRange (500.0f, 2000.0f, 1.0f, 1.0f);
const juce::NormalisableRange<float> kWindowHRange (350.0f, 1400.0f, 1.0f, 1.0f);
const juce::NormalisableRange<float> kSensitivityRange (0.0f, 1.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kFineSensitivityRange (0.01f, 1.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kRotaryDragSensitivityRange (2.0f, 32.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kFFTExtraTiltRange (-4.5f, 4.5f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kFFTExtraSpeedRange (0.0f, 2.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kCurveThicknessRange (0.0f, 4.0f, 0.01f, 1.0f);
const juce::NormalisableRange<float> kColourOpacityRange (0.0f, 1.0f, 0.01f, 1.0f);

const juce::NormalisableRange<double> kFFTExtraTiltRangeD (-4.5, 4.5, 0.01, 1.0);
const juce::NormalisableRange<double> kFFTExtraSpeedRangeD (0.0, 2.0, 0.01, 1.0);
const juce::NormalisableRange<double> kSingleCurveThicknessRangeD (0.0, 4.0, 0.01, 1.0);
const juce::NormalisableRange<double> kSumCurveThicknessRangeD (0.0, 4.0, 0.01, 1.0);

const juce::StringArray kBandIdxChoices{ "1", "2", "3", "4", "5", "6", "7", "8" };
const juce::StringArray kMaximumDBChoices{ "6 dB", "12 dB", "30 dB" };
const juce::StringArray kMinimumFFTDBChoices{ "-60 dB", "-72 dB", "-96 dB", "-120 dB" };
const juce::StringArray kAnalyzerModeChoices{ "OFF", "ON", "FRZ" };
const juce::StringArray kFFTSpeedChoices{ "Very Fast", "Fast",      "Medium",
                                          "Slow",      "Very Slow", "Frozen" };
const juce::StringArray kFFTTiltChoices{ "0 dB/oct", "1.5 dB/oct", "3 dB/oct", "4.5 dB/oct",
                                         "6 dB/oct" };
const juce::StringArray kWheelShiftReverseChoices{ "No Change", "Reverse" };
const juce::StringArray kRotaryStyleChoices{ "Circular", "Horizontal", "Vertical", "Horiz + Vert" };
const juce::StringArray kSliderDoubleClickFuncChoices{ "Return Default", "Open Editor" };
const juce::StringArray kRefreshRateChoices{ "25 Hz", "30 Hz", "60 Hz", "90 Hz", "120 Hz" };
// Pairs by index with kFFTOrders: Low 11, Medium 12, High 13.
const juce::StringArray kFFTOrderChoices{ "Low", "Medium", "High" };
// This list has seven entries and starts at 6 dB/oct, unlike kSlopeChoices. The same index
// therefore means different slopes in the two lists: index 1 is 12 dB/oct here and 24 dB/oct
// there.
const juce::StringArray kDefaultPassFilterSlopeChoices{ "6 dB/oct",  "12 dB/oct", "24 dB/oct",
                                                        "36 dB/oct", "48 dB/oct", "72 dB/oct",
                                                        "96 dB/oct" };
const juce::StringArray kRendererChoices{ "Auto",    "Software", "Hardware",
                                          "Unknown", "Unknown",  "Unknown" };
const juce::StringArray kColourMapChoices{ "Default Light",        "Default Dark",
                                           "Seaborn Normal Light", "Seaborn Normal Dark",
                                           "Seaborn Bright Light", "Seaborn Bright Dark" };
// Non-ASCII names are given as UTF-8 byte sequences read through CharPointer_UTF8. The stored
// tool_tip_lang index selects an entry by position.
const juce::StringArray kToolTipLangChoices{
    juce::String ("System"),
    juce::String ("English"),
    juce::String (juce::CharPointer_UTF8 ("\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87")),
    juce::String (juce::CharPointer_UTF8 ("\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87")),
    juce::String ("Italiano"),
    juce::String (juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")),
    juce::String ("Deutsch"),
    juce::String (juce::CharPointer_UTF8 ("Espa\xc3\xb1ol")),
};

namespace
{
std::vector<juce::Colour> makeColours (std::initializer_list<juce::uint32> argb)
{
    std::vector<juce::Colour> colours;
    colours.reserve (argb.size());
    for (auto c : argb)
        colours.emplace_back (c);
    return colours;
}
} // namespace

// Order matches kColourMapChoices. The lists hold 10, 17 and four times 6 colours, which is why
// the header has views take colour band % size.
const std::array<std::vector<juce::Colour>, 6> kColourMaps{
    makeColours ({ 0xFF1F77B4, 0xFFFF7F0E, 0xFF2CA02C, 0xFFD62728, 0xFF9467BD, 0xFF8C564B,
                   0xFFE377C2, 0xFF7F7F7F, 0xFFBCBD22, 0xFF17BECF }),
    makeColours ({ 0xFF39B726, 0xFF468CE1, 0xFFDE87D7, 0xFFEC5A5A, 0xFF774FD4, 0xFF8AB726,
                   0xFF45AAE5, 0xFF2FB680, 0xFF4C9640, 0xFF618AB3, 0xFF9F53AF, 0xFFC97F7F,
                   0xFF8672B7, 0xFFC6D89D, 0xFFA2C8DA, 0xFF3DAE82, 0xFFFFFFFF }),
    makeColours ({ 0xFF4C72B0, 0xFF55A868, 0xFFC44E52, 0xFF8172B2, 0xFFFFC400, 0xFF64B5CD }),
    makeColours ({ 0xFFB38D4F, 0xFFAA5797, 0xFF3BB1AD, 0xFF7E8D4D, 0xFF33468B, 0xFF9B4A32 }),
    makeColours ({ 0xFF003FFF, 0xFF03ED3A, 0xFFE8000B, 0xFF8A2BE2, 0xFFFFC400, 0xFF00D7FF }),
    makeColours ({ 0xFFFFC000, 0xFFFC12C5, 0xFF17FFF4, 0xFF75D41D, 0xFF003BFF, 0xFFFF2800 }),
};
} // namespace qvstate
